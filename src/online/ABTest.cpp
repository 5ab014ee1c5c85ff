/*
 * Represents one variant of one test, with its parameters, active flag and plays per car. The
 * constructor turns the test name into a kind and fills the parameter lists for it. Assigned tests
 * are then switched on through SetActive and forced ones through SetActiveAsApplied. Features ask
 * isAction, which for the free-car kind depends on the plays that CalculatePlaysByCar has counted.
 */
#include "online/ABTest.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarRepairController.h"
#include "online/ABController.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "shop/BeginOfferController.h"

// When set, these two replace CarSettings and CarsList as the sources for isAction and
// CalculatePlaysByCar.
std::function<std::string()> ABTest::currentCarSource;
std::function<bool(const std::string&)> ABTest::isCatalogueCar;

ABTest::ABTest(std::string test, std::string variant, int chanceValue, std::string params)
    : nameTest(std::move(test)), nameVariant(std::move(variant)), chance(chanceValue), strParams(std::move(params)) {
  // Reads the members from here on, because the arguments have been moved from. An unlisted name
  // leaves the kind and both lists at their defaults.
  if (nameTest == "Test_FreeCar") {
    testType = ABTest_Type::FreeCar;
    // The first number is the limit of plays per car that isAction checks, 1 when the text gives
    // none.
    testParamsInt = {TextTokens::IntOr(strParams, 1), 0};
    testParamsString = {""};
  } else if (nameTest == "Test_RepairCar") {
    testType = ABTest_Type::RepairCar;
    testParamsInt = {0};
    testParamsString = {""};
    if (CarRepairController::instance != nullptr) CarRepairController::instance->SwitchOn();
  } else if (nameTest == "Test_WindowOffer2") {
    testType = ABTest_Type::WindowOffer;
    testParamsInt = {0};
    testParamsString = {""};
  } else if (nameTest == "Test_WindowSingleShopCars") {
    testType = ABTest_Type::WindowSingleShopCars;
    testParamsInt = {0};
    testParamsString = {""};
  } else if (nameTest == "Test_Bonus") {
    testType = ABTest_Type::Bonus;
    // Only these two variants set a number; another one, such as "control", leaves the list at its
    // default.
    if (nameVariant == "Variant_Bonus_1") {
      testParamsInt = {TextTokens::IntOr(strParams, 3)};
    } else if (nameVariant == "Variant_Bonus_2") {
      testParamsInt = {TextTokens::IntOr(strParams, 50)};
    }
    testParamsString = {""};
  }
  std::string ints;
  for (int v : testParamsInt) ints += (ints.empty() ? "" : ",") + std::to_string(v);
  Log::Debug("ABTest: {} {} {} {}", nameTest, nameVariant, chance, ints);
}

// Compares just the constructor's inputs, so activity and counted plays do not make a re-read test
// look new.
bool ABTest::SameAs(const ABTest& other) const {
  return nameTest == other.nameTest && nameVariant == other.nameVariant && chance == other.chance &&
         strParams == other.strParams;
}

void ABTest::SetCarName(const std::string& name) {
  if (testParamsString.empty()) testParamsString.push_back("");
  testParamsString[0] = name;
}

bool ABTest::isAction() const {
  ABController* ab = ABController::instance;
  if (ab == nullptr) return false;
  if (testType == ABTest_Type::FreeCar) {
    // The record must be the one GetAppliedTest answers now, so a forced test silences an active
    // assigned one of the same kind.
    if (ab->GetAppliedTest(ABTest_Type::FreeCar) != this || !isActive) return false;
    std::string car;
    if (currentCarSource) {
      car = currentCarSource();
    } else if (CarSettings::instance != nullptr) {
      car = CarsList::TemplateName(CarSettings::instance->gameObject);
    }
    if (car.empty()) return false;
    const auto it = playsByCar.find(car);
    const int plays = it == playsByCar.end() ? 0 : it->second;
    const int limit = testParamsInt.empty() ? 1 : testParamsInt[0];
    Log::Debug("numCarPlays: {} {}", plays, limit);
    // With a limit of 2, a car with 0 or 1 plays qualifies and one with 2 does not.
    return plays < limit;
  }
  if (testType == ABTest_Type::RepairCar) return ab->GetAppliedTest(ABTest_Type::RepairCar) == this && isActive;
  return false;
}

// An unknown car answers 0 and gets no entry, while a known one gets an entry even when add is
// false. With neither source present, any name is accepted.
int ABTest::CalculatePlaysByCar(const std::string& carTemplateName, bool add) {
  if (isCatalogueCar) {
    if (!isCatalogueCar(carTemplateName)) return 0;
  } else if (CarsList::instance != nullptr) {
    bool known = false;
    for (const auto& car : CarsList::instance->cars) known = known || CarsList::TemplateName(car.Get()) == carTemplateName;
    if (!known) return 0;
  }
  int& plays = playsByCar[carTemplateName];
  if (add) ++plays;
  return plays;
}

void ABTest::SetActive() {
  isActive = true;
  if (ABController::instance != nullptr) {
    // The text is built from the controller's assigned list, so the record must be in it
    // beforehand to be included. Nothing is saved here; CheckRemoteSettings saves after its loop.
    ProgressStore::SetString("ABTest", ABController::instance->GetAssignmentText());
  }
  Log::Debug("SetActive ABTest: {} {}", nameTest, nameVariant);
  HandOver();
}

bool ABTest::TrySetActive(const std::function<int()>& percent) {
  // The draw happens once per record, and later calls repeat its result. With a chance of 30, a
  // draw of 12 activates and 70 does not.
  if (isTrySetActive) return isActive;
  isTrySetActive = true;
  const int r = percent ? percent() : Random::Range(0, 100);
  isActive = chance >= r;
  Log::Debug("TrySetActive ABTest: {} {} chance {} draw {} -> {}", nameTest, nameVariant, chance, r, isActive);
  return isActive;
}

// Leaves the stored assignment alone, so a forced test does not become part of the player's own.
void ABTest::SetActiveAsApplied() {
  isActive = true;
  Log::Debug("SetActiveAsApplied ABTest: {} {}", nameTest, nameVariant);
  HandOver();
}

void ABTest::HandOver() const {
  if (nameTest == "Test_WindowOffer2" && BeginOfferController::instance != nullptr)
    BeginOfferController::instance->SetABTest(this);
}
