/*
 * Holds the wear records and, while isCan is set, counts damage, ends due repairs and shows them
 * in the garage. SwitchOn fills cars from the store and AddDamageToCar adds a record when one is
 * needed. Tick polls the records and also puts finished ones into carsRepaired, from which
 * TryViewRepairedCar picks. One instance lives across scenes: the constructor only marks a later
 * copy, and Awake destroys it.
 */
#include "garage/CarRepairController.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_CarRepair.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"


CarRepairController::CarRepairController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

CarRepairController::~CarRepairController() {
  // A marked copy dies while the first controller lives on, so only the owner may clear the
  // pointer.
  if (instance.Get() == this) instance = nullptr;
}

void CarRepairController::LoadCars(const std::vector<std::string>& templateNames) {
  cars.clear();
  for (const std::string& name : templateNames) {
    const std::string key = CarRepair::StoreKey(name);
    if (!ProgressStore::HasKey(key)) continue;
    const std::vector<std::string> parts = TextTokens::Split(ProgressStore::GetString(key, "0,0"), ',');
    if (parts.size() < 2) continue;
    const auto races = TextTokens::ParseInt(parts[0]);
    const auto stamp = TextTokens::ParseLong(parts[1]);
    // A rejected record leaves the car out of cars, so its next damage starts a new one from 0
    // runs.
    if (!races || !stamp || *races < 0 || *races > CarRepair::kRacesToRepair) {
      Log::Warning("CarRepairController: unreadable record of {}, counted from 0", name);
      continue;
    }
    cars.push_back(std::make_shared<CarRepair>(name, *races, *stamp));
  }
}

void CarRepairController::AddDamageToCar(const std::string& templateName) {
  Log::Error("AddDamageToCar: {}", templateName);
  if (!isCan) return;
  bool found = false;
  for (const auto& car : cars) {
    if (car->carNamePrefab == templateName) {
      car->AddDamage();
      found = true;
    }
  }
  if (found) return;
  Log::Error("AddDamageToCar: no record of {}, creating one", templateName);
  auto car = std::make_shared<CarRepair>(templateName, 0, 0);
  // Counts the current run and stores the record, so a car's first run leaves numRace at 1.
  car->AddDamage();
  cars.push_back(car);
}

void CarRepairController::AddRepairToCar(const std::string& templateName) {
  if (!isCan) return;
  for (const auto& car : cars) {
    if (car->carNamePrefab == templateName) car->AddRepair();
  }
}

std::shared_ptr<CarRepair> CarRepairController::GetCarRepair(const std::string& templateName) const {
  if (!isCan) return nullptr;
  for (const auto& car : cars) {
    if (car->carNamePrefab == templateName) return car;
  }
  return nullptr;
}

void CarRepairController::Tick(float deltaTime) {
  if (UI_Garage_controller::instance != nullptr) {
    // A delay in seconds: the 1 set when the menu loads runs down here, then -1 lets the popup be
    // tried on later ticks.
    if (timerViewRepairedCar >= 0) {
      timerViewRepairedCar -= deltaTime;
      if (timerViewRepairedCar <= 0) timerViewRepairedCar = -1;
    } else {
      TryViewRepairedCar();
    }
  }
  if (!isCan || cars.empty()) return;
  timer -= deltaTime;
  if (timer > 0) return;
  // Starts again from a full second instead of carrying the remainder over. A late check only
  // delays the end of a repair, since that is decided by clock time.
  timer = 1;
  for (const auto& car : cars) {
    // UpdateTimer resets the record as it returns true, so one repair is queued once. A repair
    // ending at 5000 still runs at 5000, where timer() is 0, and ends from 5001.
    if (car->UpdateTimer()) carsRepaired.push_back(car);
  }
}

void CarRepairController::Update() { Tick(Time::deltaTime); }

void CarRepairController::SwitchOn() {
  isCan = true;
  if (CarsList* list = CarsList::instance) LoadCars(list->carNames);
}

void CarRepairController::Start() {
  // A marked copy must not subscribe, or it would react to scene loads beside the real controller.
  if (destroyed) return;
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene scene, LoadSceneMode) {
    if (scene.name == "menu") timerViewRepairedCar = 1;
  });
  TryViewRepairedCar();
}

void CarRepairController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

void CarRepairController::TryViewRepairedCar() {
  if (!isCan || carsRepaired.empty()) return;
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr || !hub->win_RepairCar) return;
  CarsList* list = CarsList::instance;
  const std::string garageCar =
      list != nullptr && CarSettings::instance != nullptr ? list->GetTemplateName(CarSettings::instance->name) : "";
  for (const auto& car : carsRepaired) {
    // The car now in the garage is passed over and stays queued, and the search goes on to the
    // next one.
    if (car->carNamePrefab == garageCar) continue;
    UI_Garage_controller::SetShown(hub->win_RepairCar, true);
    if (UI_CarRepair* popup = hub->win_RepairCar->GetComponentInChildren<UI_CarRepair>(true)) popup->Setup(car);
    return;
  }
}

void CarRepairController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(CarRepairController)
