#pragma once
// Car wear, an optional rule switched on by the repair A/B test: every return
// from a single-player level counts one run against the car that was driven, and
// the third run puts the car into repair for an hour. Repaired cars are announced
// once in the garage.

#include "platform/engine.h"
#include "garage/CarRepair.h"

#include <memory>
#include <string>
#include <vector>

class CarRepairController : public Component {
 public:
  static inline Ref<CarRepairController> instance;

  CarRepairController();
  ~CarRepairController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  CarRepairController(const CarRepairController&) = delete;
  CarRepairController& operator=(const CarRepairController&) = delete;

  std::vector<std::shared_ptr<CarRepair>> cars;
  std::vector<std::shared_ptr<CarRepair>> carsRepaired;  // repair ended, not yet announced
  bool isCan = false;  // the rule is on
  float timer = 1;     // the one-second tick
  float timerViewRepairedCar = 0;  // frames of the hub before the popup may show; -1 once it may
  bool destroyed = false;

  // Rebuilds the records of the given car templates from the store (a record
  // with fewer than 2 parts or unreadable numbers is ignored).
  void LoadCars(const std::vector<std::string>& templateNames);
  // Counts one run of damage on the car (creating its record); only while the rule is on.
  void AddDamageToCar(const std::string& templateName);
  // An advert took time off the car's repair.
  void AddRepairToCar(const std::string& templateName);
  std::shared_ptr<CarRepair> GetCarRepair(const std::string& templateName) const;
  // Switches the rule on (the repair test's set-up) and loads the records of
  // every catalogue car.
  void SwitchOn();
  // Once per frame: every second, ends due repairs; in the garage, the popup.
  void Tick(float deltaTime);
  void Update() override;
  void Start() override;
  void OnDestroy() override;
  // Shows the hub's repair popup for the first repaired car that is not the garage car.
  void TryViewRepairedCar();
};
