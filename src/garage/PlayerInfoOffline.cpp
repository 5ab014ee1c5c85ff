/*
 * Finds out which single-player cars the player has gained since the last look. Setup stores the
 * template names available now in `cars`; CheckNewCar later compares the catalogue with that
 * snapshot, and TryViewNewCar announces the result and takes a fresh snapshot. Setup must
 * therefore run before a check can find anything. All the state is static and outlives a scene,
 * while the catalogue, opened cars and driven car are read again on each call, through the hooks
 * or the live services.
 */
#include "garage/PlayerInfoOffline.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/UI_NewCar.h"
#include "platform/log.h"
#include "garage/UI_Garage_controller.h"

#include <algorithm>

std::function<std::vector<PlayerInfoOffline::CatalogueCar>()> PlayerInfoOffline::catalogue;
std::function<std::vector<std::string>()> PlayerInfoOffline::openedCars;
std::function<std::string()> PlayerInfoOffline::currentPlayerCar;
std::vector<std::string> PlayerInfoOffline::cars;
bool PlayerInfoOffline::isInit = false;
std::string PlayerInfoOffline::carNew;

namespace {

// The car catalogue as the snapshot reads it: set hooks first, else the catalogue service.
bool HasCatalogue() { return PlayerInfoOffline::catalogue || CarsList::instance != nullptr; }

// Each catalogue entry yields one element, even without settings, so positions here match the
// indices in CarsList and can be compared with the garage's currentCar. A car without settings
// gets price 0.
std::vector<PlayerInfoOffline::CatalogueCar> Catalogue() {
  if (PlayerInfoOffline::catalogue) return PlayerInfoOffline::catalogue();
  std::vector<PlayerInfoOffline::CatalogueCar> list;
  if (CarsList::instance == nullptr) return list;
  for (const auto& car : CarsList::instance->cars) {
    const CarSettings* settings = CarsList::SettingsOf(car.Get());
    list.push_back({CarsList::TemplateName(car.Get()), settings != nullptr ? settings->price : 0,
                    settings != nullptr && (settings->isCarTime || settings->isCarOffer)});
  }
  return list;
}

std::vector<std::string> Opened() {
  if (PlayerInfoOffline::openedCars) return PlayerInfoOffline::openedCars();
  std::vector<std::string> names;
  if (CarsList::instance == nullptr) return names;
  for (const auto& car : CarsList::instance->carsOpened) names.push_back(CarsList::TemplateName(car.Get()));
  return names;
}

// The hook wins even when it returns "", which CheckNewCar takes as having no player car.
std::string PlayerCar() {
  if (PlayerInfoOffline::currentPlayerCar) return PlayerInfoOffline::currentPlayerCar();
  if (CarSettings::instance == nullptr) return "";
  return CarsList::TemplateName(CarSettings::instance->gameObject);
}

}  // namespace

void PlayerInfoOffline::Reset() {
  catalogue = nullptr;
  openedCars = nullptr;
  currentPlayerCar = nullptr;
  cars.clear();
  isInit = false;
  carNew.clear();
}

bool PlayerInfoOffline::IsReached(const CatalogueCar& car, int exp) {
  // Timed and offer cars come only by their own roads: counting experience for them
  // would hand them over for free at Continue.
  return ProgressStore::GetBool(car.templateName, false) || (!car.bySpecialRoad && exp >= car.price);
}

// Wider than IsReached: a car on the opened list goes into the snapshot too, so it is not
// announced later when its experience price is met.
bool PlayerInfoOffline::IsAvailable(const CatalogueCar& car, const std::vector<std::string>& opened, int exp) {
  return IsReached(car, exp) || std::find(opened.begin(), opened.end(), car.templateName) != opened.end();
}

void PlayerInfoOffline::Setup() {
  // Set even when there is no catalogue. The snapshot is then empty, and CheckNewCar treats an
  // empty snapshot as nothing to compare with; otherwise each reached car would look new.
  isInit = true;
  cars.clear();
  if (!HasCatalogue()) return;
  const std::vector<std::string> opened = Opened();
  const int exp = ProgressStore::GetInt("exp", 0);
  for (const CatalogueCar& car : Catalogue()) {
    if (IsAvailable(car, opened, exp)) cars.push_back(car.templateName);
  }
}

// With 1500 experience, a snapshot of A, and unowned ordinary cars B at 1000, C at 1400 and D at
// 2000, B and C are reached and C is returned. At equal prices the earlier catalogue car wins, and
// a car of price 0 is never returned because the comparison is strict.
std::string PlayerInfoOffline::CheckNewCar() {
  if (!isInit || cars.empty() || !HasCatalogue()) return "";
  const std::string driven = PlayerCar();
  if (driven.empty()) return "";
  const int garageCar = GarageController::instance != nullptr ? GarageController::instance->currentCar : -1;
  const int exp = ProgressStore::GetInt("exp", 0);
  const std::vector<CatalogueCar> list = Catalogue();
  std::string best;
  int bestPrice = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const CatalogueCar& car = list[i];
    if (std::find(cars.begin(), cars.end(), car.templateName) != cars.end()) continue;
    // Only an owned flag or enough experience makes a car new; opened lists do not.
    if (!IsReached(car, exp)) continue;
    // The car on show or being driven needs no announcement. Without a garage the index is -1,
    // which matches no car.
    if (static_cast<int>(i) == garageCar || car.templateName == driven) continue;
    if (car.price > bestPrice) {
      best = car.templateName;
      bestPrice = car.price;
    }
  }
  return best;
}

int PlayerInfoOffline::GetCarID(const std::string& templateName) {
  const std::vector<CatalogueCar> list = Catalogue();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].templateName == templateName) return static_cast<int>(i);
  }
  return 0;
}

void PlayerInfoOffline::ShowNewCarWindow(const std::string& templateName) {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr) return;
  UI_Garage_controller::SetShown(hub->win_NewCar, true);
  UI_NewCar* popup = hub->win_NewCar ? hub->win_NewCar->GetComponentInChildren<UI_NewCar>(true) : nullptr;
  if (popup == nullptr) {
    Log::Error("PlayerInfoOffline: the hub has no new-car popup for {}", templateName);
    return;
  }
  // Settings may be null here, for example when the catalogue comes from the hook; the name is
  // passed along as well.
  CarSettings* settings = CarsList::instance ? CarsList::instance->GetCarSettings(templateName) : nullptr;
  popup->Setup(settings, templateName);
}

void PlayerInfoOffline::TryViewNewCar() {
  if (!HasCatalogue() || UI_Garage_controller::instance == nullptr) return;
  carNew = CheckNewCar();
  if (carNew.empty()) return;
  if (CarsList::instance) CarsList::instance->SetupCarsSorted();
  ShowNewCarWindow(carNew);
  if (CarsList::instance) CarsList::instance->SetupCarsSorted();
  // The carousel reloads its cells before it spins, and -1 sends it to the garage's current car.
  if (GarageLinks::CarouselExists()) {
    GarageLinks::CarouselInit();
    GarageLinks::CarouselSpin(-1);
  }
  // The announced car enters the snapshot, so the next check does not find it again. Cheaper cars
  // gained at the same time enter it too and get no popup of their own.
  Setup();
}
