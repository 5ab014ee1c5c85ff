/*
 * Keeps the catalogue of single-player cars and sorts it into the lists the garage shows. Awake
 * keeps one persistent instance and loads each named template under an inactive holder, and the
 * designer's name lists are then resolved to those same objects. SetupCarsSorted rebuilds the
 * opened, sorted, time and roulette lists from stored progress, so it has to run again after
 * experience, packs or ownership change. Lookups go by template name, while the per-car store keys
 * use the settings name, and GetTemplateName and GetCarSettingsName convert between the two.
 */
#include "core/CarsList.h"

#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarTimeController.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>

DUSTLINE_COMPONENT(CarsList)

namespace {

// Compares object identity, which works because the lists share the templates held in the
// catalogue.
bool Contains(const std::vector<CarsList::CarRef>& list, const GameObject* car) {
  for (const auto& c : list) {
    if (c.Get() == car) return true;
  }
  return false;
}

}  // namespace

void CarsList::Describe(FieldVisitor& f) {
  f("cars", carNames);
  f("diskTire", diskTire);
  f("diskTireTrucks", diskTireTrucks);
  f("carsRouletteInGarage", carsRouletteInGarageNames);
  f("carRouletteFree", carRouletteFreeName);
  f("suvs", suvNames);
  f("trucks", truckNames);
  f("tractors", tractorNames);
  f("wars", warNames);
  f("start", start);
  f("spray", spray);
}

void CarsList::Awake() {
  if (instance && instance.Get() != this) {
    // A later copy (the next scene's catalogue object): the first one stays.
    Object::Destroy(this);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
  LoadTemplates();
}

void CarsList::OnDestroy() {
  // A later copy that destroys itself must not clear the reference to the first one.
  if (instance.Get() == this) instance.Reset();
}

CarsList::CarRef CarsList::LoadTemplate(const std::string& name) {
  for (const auto& car : cars) {
    // A template that is already in the catalogue is reused rather than created again.
    if (car && car->name == name) return car;
  }
  if (!holder) {
    GameObject* h = GameObject::Create("CarTemplates", transform);
    h->SetActive(false);  // templates are read, never driven
    holder = h;
  }
  GameObject* car = Object::Instantiate(name, holder->transform);
  if (car == nullptr) {
    Log::Error("CarsList: car template {} could not be read", name);
    return {};
  }
  // Lookups, ownership keys and the reuse check above read the object's name, so it must be
  // exactly the template name.
  car->name = name;
  return CarRef(car);
}

void CarsList::LoadTemplates() {
  // The catalogue index follows this order, and CarSettings can use it as a key suffix for older
  // saves, so putting a name in the middle shifts the cars after it.
  for (const std::string& name : carNames) {
    CarRef car = LoadTemplate(name);
    if (car) AddCar(car.Get());
  }
  // Needs the filled catalogue, since it only looks names up there and loads nothing. An unknown
  // name is logged and skipped.
  auto resolve = [this](const std::vector<std::string>& names, std::vector<CarRef>& out) {
    out.clear();
    for (const std::string& name : names) {
      const int id = FindCarID(name);
      if (id < 0) {
        Log::Error("CarsList: {} is listed but not in the catalogue", name);
        continue;
      }
      out.push_back(cars[static_cast<size_t>(id)]);
    }
  };
  resolve(carsRouletteInGarageNames, carsRouletteInGarage);
  resolve(suvNames, suvs);
  resolve(truckNames, trucks);
  resolve(tractorNames, tractors);
  resolve(warNames, wars);
  if (!carRouletteFreeName.empty()) {
    const int id = FindCarID(carRouletteFreeName);
    if (id >= 0) carRouletteFree = cars[static_cast<size_t>(id)];
  }
}

void CarsList::AddCar(GameObject* carTemplate) {
  if (carTemplate == nullptr) return;
  // Refused before it gets an index, so catalogue entries have settings to read.
  if (SettingsOf(carTemplate) == nullptr) {
    Log::Error("CarsList: car template {} has no CarSettings; left out of the catalogue", carTemplate->name);
    return;
  }
  cars.push_back(CarRef(carTemplate));
}

std::string CarsList::TemplateName(const GameObject* car) { return car != nullptr ? car->name : std::string(); }

CarSettings* CarsList::SettingsOf(const GameObject* car) {
  return car != nullptr ? car->GetComponent<CarSettings>() : nullptr;
}

CarsList::CarRef CarsList::GetRandomCarByType(int typeCar) const {
  std::vector<CarRef> ofType;
  for (const auto& car : cars) {
    const CarSettings* s = SettingsOf(car.Get());
    if (s != nullptr && s->typeCar == typeCar) ofType.push_back(car);
  }
  if (ofType.empty()) {
    Log::Error("CarsList: no car of type {} to draw", typeCar);
    return {};
  }
  // The upper bound has to be exclusive: three matching cars need an index from 0 to 2.
  return ofType[static_cast<size_t>(Random::Range(0, static_cast<int>(ofType.size())))];
}

int CarSort::CompareTo(const CarSort* other) const {
  // A missing entry counts as smaller than a real one.
  if (other == nullptr) return 1;
  if (Price < other->Price) return -1;
  return Price > other->Price ? 1 : 0;
}

// These texts are store keys; changing their spelling would lose packs the player already has.
std::string CarsList::PackFlag(int typeCar) {
  switch (typeCar) {
    case 0: return "SUVsPack";
    case 1: return "TRUCKsPack";
    case 2: return "TRACKTORsPack";
    case 3: return "WARsPack";
    default: return "";
  }
}

// Builds the lists in passes: sort by price, pick the opened cars, then add the locked ones. The
// order matters, because later passes test what earlier ones have collected.
void CarsList::SetupCarsSorted() {
  carsSortedByPrice.clear();
  carsSorted.clear();
  carsOpened.clear();
  carsTime.clear();
  carsRoulette.clear();

  const int exp = ProgressStore::GetInt("exp", 0);
  bool packs[4];
  for (int t = 0; t < 4; ++t) packs[t] = ProgressStore::GetBool(PackFlag(t), false);

  for (const CarRef& car : cars) {
    const CarSettings* s = SettingsOf(car.Get());
    // The passes below use the settings without a null check, so a template lacking them must be
    // dropped here.
    if (s == nullptr) {
      Log::Error("CarsList: car template {} has no CarSettings; left out of the lists",
                 TemplateName(car.Get()));
      continue;
    }
    carsSortedByPrice.push_back(CarSort{car, s->price});
  }
  // Equal prices keep catalogue order here (any order is allowed; stable is reproducible).
  std::stable_sort(carsSortedByPrice.begin(), carsSortedByPrice.end(),
                   [](const CarSort& a, const CarSort& b) { return a.CompareTo(&b) < 0; });

  for (const CarSort& entry : carsSortedByPrice) {
    const CarSettings* s = SettingsOf(entry.car.Get());
    const std::string id = TemplateName(entry.car.Get());
    bool owned = ProgressStore::GetBool(id, false);
    if (s->isCarTime && !owned) {
      if (CarTimeController::instance == nullptr) {
        Log::Error("CarsList: time car {} but no car assembly service", id);
      } else if (CarTimeController::instance->GetCarID(id) < CarTimeController::instance->carID) {
        // The assembly finished this car earlier.
        ProgressStore::SetBool(id, true);
        owned = true;
      }
    }
    const bool ordinary = !s->isCarOffer && !s->isCarTime;
    const bool packOpen = s->typeCar >= 0 && s->typeCar < 4 && packs[s->typeCar];
    // With 500 experience an ordinary car priced 400 is open, and one priced 800 needs its type's
    // pack or the ownership flag. Offer and time cars open through ownership alone.
    const bool opened = owned || (ordinary && (exp >= s->price || packOpen));
    if (opened && !Contains(carsOpened, entry.car.Get())) carsOpened.push_back(entry.car);
  }

  // Opened cars lead the list in price order; locked ordinary cars follow, then locked time cars.
  carsSorted = carsOpened;

  for (const CarSort& entry : carsSortedByPrice) {
    const CarSettings* s = SettingsOf(entry.car.Get());
    const bool ordinary = !s->isCarOffer && !s->isCarTime;
    if (ordinary && !Contains(carsSorted, entry.car.Get()) && !Contains(carsOpened, entry.car.Get())) {
      carsSorted.push_back(entry.car);
    }
    // Opened and locked ordinary cars can both be in the roulette; "MiJeep" is left out by its
    // template name.
    if (ordinary && !Contains(carsRoulette, entry.car.Get()) && TemplateName(entry.car.Get()) != "MiJeep") {
      carsRoulette.push_back(entry.car);
    }
    // Ordinary cars are already in carsSorted at this point, so only locked time cars get through.
    // This test must stay after the one that adds them.
    if (!s->isCarOffer && !Contains(carsSorted, entry.car.Get()) && !Contains(carsOpened, entry.car.Get())) {
      carsTime.push_back(entry.car);
    }
  }
  // Added after the loop so that a cheap time car does not land among the locked ordinary cars.
  // Locked offer cars are in neither list.
  for (const CarRef& car : carsTime) {
    if (!Contains(carsSorted, car.Get())) carsSorted.push_back(car);
  }
}

int CarsList::FindCarID(const std::string& templateName) const {
  for (size_t i = 0; i < cars.size(); ++i) {
    if (cars[i] && TemplateName(cars[i].Get()) == templateName) return static_cast<int>(i);
  }
  // Returns -1 without logging, for callers that handle a missing car themselves.
  return -1;
}

int CarsList::GetCarID(const std::string& templateName) const {
  const int id = FindCarID(templateName);
  if (id >= 0) return id;
  Log::Error("GetCarID is null: {}", templateName);
  // An unknown name gives the index of the first car, so callers that must tell the two apart need
  // FindCarID.
  return 0;
}

int CarsList::GetCarID_Sorted(const std::string& templateName) const {
  for (size_t i = 0; i < carsSorted.size(); ++i) {
    if (carsSorted[i] && TemplateName(carsSorted[i].Get()) == templateName) {
      return static_cast<int>(i);
    }
  }
  // A car outside carsSorted, such as a locked offer car, gets its catalogue index instead of a
  // sorted position.
  const int id = FindCarID(templateName);
  if (id >= 0) return id;
  Log::Error("GetCarID_Sorted is null: {}", templateName);
  return 0;
}

CarSettings* CarsList::GetCarSettings(const std::string& templateName) const {
  const int id = FindCarID(templateName);
  return id >= 0 ? SettingsOf(cars[static_cast<size_t>(id)].Get()) : nullptr;
}

std::string CarsList::GetCarSettingsName(const std::string& templateName) const {
  const CarSettings* s = GetCarSettings(templateName);
  return s != nullptr ? s->name : std::string();
}

// The first car in catalogue order with this settings name wins. CarSettings uses the result at
// start to find its own index, and treats "" as not in the catalogue.
std::string CarsList::GetTemplateName(const std::string& settingsName) const {
  for (const CarRef& car : cars) {
    const CarSettings* s = SettingsOf(car.Get());
    if (s != nullptr && s->name == settingsName) return TemplateName(car.Get());
  }
  return "";
}
