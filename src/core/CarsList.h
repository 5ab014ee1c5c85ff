#pragma once
// The single-player car catalogue: every car template in designer order (the
// index is the car's numeric id), the two names a car carries (template name =
// its id in the store and the save texts; settings name = suffix of its upgrade
// keys), and the lists derived from the player's progress: price order, the
// carousel order, the cars the player may drive now, the time cars still to
// assemble and the cars a chest roulette may award. A persistent service.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

class GameObject;
class CarSettings;

// One catalogue car and its price, for the price-ordered list.
struct CarSort {
  Ref<GameObject> car;
  int Price = 0;

  // Orders by price ascending; a missing other record is smaller.
  int CompareTo(const CarSort* other) const;
  bool Equals(const CarSort& other) const { return Price == other.Price; }
  int GetHashCode() const { return Price; }
};

// The catalogue's car templates are read from data/templates once, kept hidden
// under the catalogue's object, and spawned by their template name.
class CarsList : public Component {
 public:
  using CarRef = Ref<GameObject>;
  static inline Ref<CarsList> instance;

  // --- designer fields (template names in the content) ---
  std::vector<std::string> carNames;  // "cars": the catalogue, in designer order
  std::vector<std::string> carsRouletteInGarageNames;  // "carsRouletteInGarage"
  std::string carRouletteFreeName;                      // "carRouletteFree"
  std::vector<std::string> suvNames, truckNames, tractorNames, warNames;  // pack contents
  std::vector<std::string> start;  // cars of the starter pack
  Ref<GameObject> diskTire;        // wheel catalogue of SUVs
  Ref<GameObject> diskTireTrucks;  // wheel catalogue of trucks, tractors and war cars
  std::string spray;               // template of the water spray wheels make in water

  // --- the catalogue (the hidden templates, index = numeric id) ---
  std::vector<CarRef> cars;
  std::vector<CarRef> carsRouletteInGarage;  // never rebuilt at run time
  CarRef carRouletteFree;                    // optional
  std::vector<CarRef> suvs, trucks, tractors, wars;

  // --- derived lists (valid after SetupCarsSorted) ---
  std::vector<CarSort> carsSortedByPrice;
  std::vector<CarRef> carsOpened;
  std::vector<CarRef> carsTime;
  std::vector<CarRef> carsRoulette;
  std::vector<CarRef> carsSorted;

  // --- lifecycle ---
  // The first catalogue registers and survives scene loads; a later copy removes
  // itself. The first one reads its templates.
  void Awake() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;
  // Reads the named templates into `cars` and the other arrays (hidden, never awake).
  void LoadTemplates();
  // Adds one already built template object to the catalogue (tests, tools).
  void AddCar(GameObject* carTemplate);

  // --- operations ---
  // Rebuilds the derived lists from ownership flags, experience and pack flags.
  void SetupCarsSorted();
  // Index in `cars`; 0 (and an error line) when absent.
  int GetCarID(const std::string& templateName) const;
  // Index in `carsSorted`, else in `cars`; else 0 and an error line.
  int GetCarID_Sorted(const std::string& templateName) const;
  // Index in `cars`, or -1: for callers that must not fall back to the first car.
  int FindCarID(const std::string& templateName) const;
  CarSettings* GetCarSettings(const std::string& templateName) const;
  std::string GetCarSettingsName(const std::string& templateName) const;
  std::string GetTemplateName(const std::string& settingsName) const;
  // A uniformly drawn car of the type, in catalogue order; none when the type is empty.
  CarRef GetRandomCarByType(int typeCar) const;

  // --- reading a template ---
  static std::string TemplateName(const GameObject* car);
  static CarSettings* SettingsOf(const GameObject* car);
  // The car pack flag that opens ordinary cars of a type ("" outside 0..3).
  static std::string PackFlag(int typeCar);

 private:
  CarRef LoadTemplate(const std::string& name);
  Ref<GameObject> holder;  // hidden parent of the templates
};
