#pragma once
// The single-player car catalogue: every car template in designer order (the
// index is the car's numeric id), the two names a car carries (template name =
// its id in the store and the save texts; settings name = suffix of its upgrade
// keys), and the lists derived from the player's progress: price order, the
// carousel order, the cars the player may drive now, the time cars still to
// assemble and the cars a chest roulette may award. A persistent service.

#include <string>
#include <vector>

class GameObject;
class CarSettings;

// One catalogue car and its price, for the price-ordered list.
struct CarSort {
  GameObject* car = nullptr;
  int Price = 0;

  // Orders by price ascending; a missing other record is smaller.
  int CompareTo(const CarSort* other) const;
  bool Equals(const CarSort& other) const { return Price == other.Price; }
  int GetHashCode() const { return Price; }
};

class CarsList {
 public:
  static CarsList* instance;

  // --- designer fields ---
  std::vector<GameObject*> cars;   // the catalogue, in designer order
  GameObject* diskTire = nullptr;        // wheel catalogue of SUVs
  GameObject* diskTireTrucks = nullptr;  // wheel catalogue of trucks, tractors and war cars
  std::vector<GameObject*> carsRouletteInGarage;  // never rebuilt at run time
  GameObject* carRouletteFree = nullptr;          // the roulette's guaranteed car, optional
  std::vector<GameObject*> suvs, trucks, tractors, wars;  // sold by each car pack
  GameObject* spray = nullptr;  // water spray that wheels create in water

  // --- derived lists (valid after SetupCarsSorted) ---
  std::vector<CarSort> carsSortedByPrice;
  std::vector<GameObject*> carsOpened;
  std::vector<GameObject*> carsTime;
  std::vector<GameObject*> carsRoulette;
  std::vector<GameObject*> carsSorted;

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
  GameObject* GetRandomCarByType(int typeCar) const;

  // --- reading a template ---
  static std::string TemplateName(const GameObject* car);
  static CarSettings* SettingsOf(const GameObject* car);
  // The car pack flag that opens ordinary cars of a type ("" outside 0..3).
  static std::string PackFlag(int typeCar);
};
