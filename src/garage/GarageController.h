#pragma once
// The showroom of the "menu" scene: the car chosen in the garage and the start-up
// work once the save data are loaded. Registered in `instance` while the "menu"
// scene is loaded.

#include "platform/engine.h"

#include <string>

class GarageController : public Component {
 public:
  static inline Ref<GarageController> instance;

  GarageController();
  ~GarageController() override;
  GarageController(const GarageController&) = delete;
  GarageController& operator=(const GarageController&) = delete;

  int currentCar = 0;  // index into the single-player car catalogue
  bool isInit = false;

  // Runs once per showroom after the save data are loaded; later calls only refresh.
  void Init();
  // Beyond ownership, packs and price: the seasonal car counts as available once
  // fifty pumpkins are collected.
  static bool IsAvailableByEvent(const std::string& settingsName);

  // Money the first-run tutorial still owes the player; paid by Init.
  static bool tutorialMoneyPending;
  static int tutorialRewardMoney;
};
