/*
 * Builds a strip of random reward cells and grants the prize a cell holds. OpenBox and
 * OpenBoxInGarage set the winning index and fill items, Winner looks that index up, and SaveReward
 * on a cell pays it into the progress store or PlayerInfo. A cell carries its prize as strings in
 * property, so the cell builders, GenerateDesc and SaveReward have to agree on the order of those
 * strings. isGarageRoulette is shared state: it stays as the last opening left it and steers later
 * GenerateReward calls.
 */
#include "rewards/RouletteController.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

#include <charconv>

namespace {

int ToInt(const std::string& text) {
  int v = 0;
  // from_chars leaves v alone when it can read no number or the number overflows, so such text
  // gives 0.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// A uniform integer in [lo, hi); lo when the range is empty.
int Uniform(int lo, int hi) { return hi > lo ? Random::Range(lo, hi) : lo; }

std::string Localised(const std::string& key) {
  return Localisation::instance != nullptr ? Localisation::instance->GetText(key) : key;
}

DiskTire* Catalogue(GameObject* holder) { return holder != nullptr ? holder->GetComponent<DiskTire>() : nullptr; }

}  // namespace

// --- one cell ---

void RouletteItem::GenerateDesc() {
  if (property.empty()) return;
  // The size is checked for each kind before indexing, and a cell that is too short keeps the
  // label it had. {"money", "250"} gives "x250".
  const std::string& kind = property[0];
  if (kind == "car" && property.size() >= 3) desc = property[2];
  else if ((kind == "money" || kind == "exp") && property.size() >= 2) desc = "x" + property[1];
  else if ((kind == "disk" || kind == "tire") && property.size() >= 4) desc = Localised(kind) + " " + property[3];
}

void RouletteItem::SaveReward() const {
  // This return and the one for an unknown kind come before Save, so a cell that grants nothing
  // causes no store write and no backend push.
  if (property.size() < 2) {
    Log::Error("RouletteItem: a cell without a reward");
    return;
  }
  const std::string& kind = property[0];
  if (kind == "car") {
    // The template name itself is the key that marks the car as owned.
    ProgressStore::SetBool(property[1], true);
    if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Car(property[1], "chest");
  } else if (kind == "money") {
    const int amount = ToInt(property[1]);
    PlayerInfo::SetCurrency(Currency::MoneySingle, true, amount);
    if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Coins(amount, "chest", "", "", "chest");
  } else if (kind == "exp") {
    const int amount = ToInt(property[1]);
    PlayerInfo::SetCurrency(Currency::ExpSingle, true, amount);
    if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->EXP(amount, "chest", "", "", "chest");
  } else if ((kind == "disk" || kind == "tire") && property.size() >= 3) {
    const int index = ToInt(property[2]);
    // The flag is keyed by car and index, so winning the same part again sets the same flag and
    // adds nothing.
    ProgressStore::SetBool(kind == "disk" ? WheelUnlockFlag::Disk(property[1], index)
                                          : WheelUnlockFlag::Tire(property[1], index),
                           true);
  } else {
    Log::Error("RouletteItem: unknown reward kind {}", kind);
    return;
  }
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

// --- the service ---

RouletteController::~RouletteController() {
  // A duplicate destroyed by Awake comes through here too; the check stops it from clearing the
  // pointer to the live service.
  if (instance.Get() == this) instance = nullptr;
}

void RouletteController::Awake() {
  if (instance != nullptr && instance.Get() != this) {
    Object::Destroy(gameObject);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
  // MoneyCell reads range[0] and range[1] without a check, so a range with fewer than two entries
  // is replaced here.
  if (range_Money.size() < 2) range_Money = {0, 1000};
  if (range_Exp.size() < 2) range_Exp = {0, 1000};
}

void RouletteController::Describe(FieldVisitor& f) {
  f("icon_money", icon_money);
  f("icon_exp", icon_exp);
  f("list_disks", list_disks);
  f("list_disksTruck", list_disksTruck);
  f("list_tires", list_tires);
  f("list_tiresTruck", list_tiresTruck);
  f("chance_Money", chance_Money);
  f("chance_Exp", chance_Exp);
  f("chance_Cars", chance_Cars);
  f("chance_Disks", chance_Disks);
  f("chance_Tires", chance_Tires);
  f("range_Money", range_Money);
  f("range_Exp", range_Exp);
}

void RouletteController::OpenBox() {
  // Has to be cleared before the cells are made, or GenerateReward would go on drawing from the
  // garage list after a garage opening.
  isGarageRoulette = false;
  currentBox = ProgressStore::GetInt("currentBox", currentBox);
  // With nothing stored this reads true, which makes the first chest a car chest; the false stored
  // below ends that. From then on the counter brings the next one: a stored 9 becomes 10, wraps to
  // 0 and sets isCarBox.
  isCarBox = ProgressStore::GetBool("isCarBox", true);
  currentBox += 1;
  if (currentBox > 9) {
    isCarBox = true;
    currentBox = 0;
  }
  ProgressStore::SetInt("currentBox", currentBox);
  ProgressStore::SetBool("isCarBox", false);
  ProgressStore::Save();
  // The upper bound is excluded, so an ordinary chest wins somewhere in cells 30 to 59.
  randItemID = isCarBox ? kCarCell : Random::Range(30, 60);
  items.clear();
  items.reserve(kCells);
  for (int i = 0; i < kCells; ++i) items.push_back(GenerateReward(isCarBox && i == kCarCell));
}

void RouletteController::OpenBoxInGarage() {
  isCarBox = true;
  isGarageRoulette = true;
  randItemID = kCarCell;
  // The garage flag has to be set before this call because GenerateReward reads it for each cell.
  // With it set, a cell is a car from carsRouletteInGarage, or money when that list is empty, and
  // the roll has no effect.
  GenerateRewardsList(kCells);
}

void RouletteController::GenerateRewardsList(int count) {
  Log::Error("GenerateRewardsList: {}", count);
  items.clear();
  for (int i = 0; i < count; ++i) items.push_back(GenerateReward(false));
}

const RouletteItem* RouletteController::Winner() const {
  // Null before a strip exists, or when GenerateRewardsList made one too short for the index. The
  // pointer aims into items, so it must not be kept across the next generation.
  if (randItemID < 0 || randItemID >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<size_t>(randItemID)];
}

RouletteItem RouletteController::GenerateReward(bool isCar) { return GenerateReward(isCar, Random::Range(0, 100)); }

RouletteItem RouletteController::GenerateReward(bool isCar, int roll) {
  CarsList* list = CarsList::instance;
  float r = static_cast<float>(roll);
  if (isCar && list != nullptr && list->carRouletteFree) return CarCell(list->carRouletteFree.Get());
  // Without a fixed free car the roll is put exactly on the car limit, so the r <= c test below
  // still picks a car.
  if (isCar) r = chance_Cars;
  if (isGarageRoulette) {
    return RandomCarCell(list != nullptr ? list->carsRouletteInGarage : std::vector<Ref<GameObject>>{},
                         "carsRouletteInGarage");
  }
  // Running limits: with the default chances c = 10, m = 35, e = 60 and d = 80, so a roll of 10 is
  // a car, 11 money, 36 experience, 61 a disk and 81 a tyre. Tyres take whatever is left, so
  // raising another chance shrinks their share.
  const float c = chance_Cars, m = c + chance_Money, e = m + chance_Exp, d = e + chance_Disks;
  if (r <= c) return RandomCarCell(list != nullptr ? list->carsRoulette : std::vector<Ref<GameObject>>{}, "carsRoulette");
  if (r <= m) return MoneyCell("money", range_Money, icon_money);
  if (r <= e) return MoneyCell("exp", range_Exp, icon_exp);
  return WheelCell(r <= d);
}

RouletteItem RouletteController::CarCell(GameObject* car) const {
  RouletteItem item;
  CarSettings* settings = CarsList::SettingsOf(car);
  // A car without settings is still a valid prize; its template name then serves as the label.
  const std::string name = settings != nullptr ? settings->name : CarsList::TemplateName(car);
  item.property = {"car", CarsList::TemplateName(car), name};
  if (settings != nullptr) item.icon = settings->icon;
  item.GenerateDesc();
  return item;
}

RouletteItem RouletteController::MoneyCell(const char* kind, const std::vector<int>& range,
                                           const std::string& icon) const {
  RouletteItem item;
  item.property = {kind, std::to_string(Uniform(range[0], range[1]))};
  item.icon = icon;
  item.GenerateDesc();
  return item;
}

RouletteItem RouletteController::RandomCarCell(const std::vector<Ref<GameObject>>& from, const char* listName) {
  if (from.empty()) {
    // A designer list left empty: the cell pays money instead of failing.
    Log::Error("RouletteController: {} is empty; a money cell instead", listName);
    return MoneyCell("money", range_Money, icon_money);
  }
  return CarCell(from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))].Get());
}

RouletteItem RouletteController::WheelCell(bool disk) {
  CarsList* list = CarsList::instance;
  if (list == nullptr || list->cars.empty()) {
    Log::Error("RouletteController: no cars for a wheel cell; a money cell instead");
    return MoneyCell("money", range_Money, icon_money);
  }
  GameObject* car = list->cars[static_cast<size_t>(Random::Range(0, static_cast<int>(list->cars.size())))].Get();
  DiskTire* trucks = Catalogue(list->diskTireTrucks.Get());
  const bool trucksHaveKind = trucks != nullptr && !(disk ? trucks->disks : trucks->tires).empty();
  // Truck parts are drawn only when the truck catalogue has entries of this kind. Otherwise the
  // car is drawn again from type 0, and the car catalogue is used below.
  if (!trucksHaveKind) car = list->GetRandomCarByType(0).Get();
  CarSettings* settings = CarsList::SettingsOf(car);
  const bool truck = trucksHaveKind && settings != nullptr && settings->typeCar != 0;
  DiskTire* catalogue = truck ? trucks : Catalogue(list->diskTire.Get());
  const size_t count = catalogue != nullptr ? (disk ? catalogue->disks : catalogue->tires).size() : 0;
  // Catches a missing piece before Random::Range is given an empty range; the cell then pays
  // money.
  if (car == nullptr || settings == nullptr || count == 0) {
    Log::Error("RouletteController: no {} catalogue for a wheel cell; a money cell instead", disk ? "disk" : "tyre");
    return MoneyCell("money", range_Money, icon_money);
  }
  const int index = Random::Range(0, static_cast<int>(count));
  const std::vector<std::string>& icons =
      truck ? (disk ? list_disksTruck : list_tiresTruck) : (disk ? list_disks : list_tires);
  RouletteItem item;
  // The index travels as text and SaveReward reads it back with ToInt. The car name in fourth
  // place serves the label only.
  item.property = {disk ? "disk" : "tire", CarsList::TemplateName(car), std::to_string(index), settings->name};
  // The icon lists are filled separately from the catalogues, so one may be shorter; that costs
  // the cell its picture, not its reward.
  if (index < static_cast<int>(icons.size())) {
    item.icon = icons[static_cast<size_t>(index)];
  } else {
    Log::Error("RouletteController: no icon for {} {}", disk ? "disk" : "tyre", index);
  }
  item.GenerateDesc();
  return item;
}

DUSTLINE_COMPONENT(RouletteController)
