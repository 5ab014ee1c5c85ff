#include "garage/PlayerInfoOffline.h"

#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"

#include <algorithm>

std::function<std::vector<PlayerInfoOffline::CatalogueCar>()> PlayerInfoOffline::catalogue;
std::function<std::vector<std::string>()> PlayerInfoOffline::openedCars;
std::function<std::string()> PlayerInfoOffline::currentPlayerCar;
std::vector<std::string> PlayerInfoOffline::cars;
bool PlayerInfoOffline::isInit = false;
std::string PlayerInfoOffline::carNew;

void PlayerInfoOffline::Reset() {
  catalogue = nullptr;
  openedCars = nullptr;
  currentPlayerCar = nullptr;
  cars.clear();
  isInit = false;
  carNew.clear();
}

bool PlayerInfoOffline::IsAvailable(const CatalogueCar& car, const std::vector<std::string>& opened, int exp) {
  return ProgressStore::GetBool(car.templateName, false) || exp >= car.price ||
         std::find(opened.begin(), opened.end(), car.templateName) != opened.end();
}

void PlayerInfoOffline::Setup() {
  isInit = true;
  cars.clear();
  if (!catalogue) return;
  const std::vector<std::string> opened = openedCars ? openedCars() : std::vector<std::string>{};
  const int exp = ProgressStore::GetInt("exp", 0);
  for (const CatalogueCar& car : catalogue()) {
    if (IsAvailable(car, opened, exp)) cars.push_back(car.templateName);
  }
}

std::string PlayerInfoOffline::CheckNewCar() {
  if (!isInit || cars.empty() || !catalogue) return "";
  const std::string driven = currentPlayerCar ? currentPlayerCar() : "";
  if (driven.empty()) return "";
  const int garageCar = GarageController::instance != nullptr ? GarageController::instance->currentCar : -1;
  const int exp = ProgressStore::GetInt("exp", 0);
  const std::vector<CatalogueCar> list = catalogue();
  std::string best;
  int bestPrice = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const CatalogueCar& car = list[i];
    if (std::find(cars.begin(), cars.end(), car.templateName) != cars.end()) continue;
    // Only an owned flag or enough experience makes a car new; opened lists do not.
    if (!ProgressStore::GetBool(car.templateName, false) && exp < car.price) continue;
    if (static_cast<int>(i) == garageCar || car.templateName == driven) continue;
    if (car.price > bestPrice) {
      best = car.templateName;
      bestPrice = car.price;
    }
  }
  return best;
}

int PlayerInfoOffline::GetCarID(const std::string& templateName) {
  if (!catalogue) return 0;
  const std::vector<CatalogueCar> list = catalogue();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].templateName == templateName) return static_cast<int>(i);
  }
  return 0;
}

void PlayerInfoOffline::TryViewNewCar() {
  if (!catalogue || UI_Garage_controller::instance == nullptr) return;
  carNew = CheckNewCar();
  if (carNew.empty()) return;
  UI_Garage_controller::instance->ShowNewCar(carNew);
  Setup();
}
