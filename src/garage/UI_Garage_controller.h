#pragma once
// The menu hub of the "menu" scene: the top bar with the single-player money,
// experience and fuel, the multiplayer labels, the hub's windows and the advert
// block panel. It holds the single-player money and experience as mirrors while
// it exists; every writer keeps them equal to the stored "money" and "exp".
// Registered in `instance` while the "menu" scene is loaded, absent elsewhere.

#include <string>

class UI_Garage_controller {
 public:
  static UI_Garage_controller* instance;

  UI_Garage_controller();
  ~UI_Garage_controller();
  UI_Garage_controller(const UI_Garage_controller&) = delete;
  UI_Garage_controller& operator=(const UI_Garage_controller&) = delete;

  // --- mirrors of the single-player currencies ---
  int exp = 0;
  int money = 0;

  // --- top bar texts as the player sees them ---
  std::string expText;
  std::string moneyText;
  std::string fuelText;
  std::string mpGoldText;
  std::string mpMoneyText;

  // --- panels ---
  bool rewardedBlockShown = false;  // the advert block panel
  bool winNewCarShown = false;      // the new-car popup
  std::string newCarName;           // template name of the car the popup shows

  // Fills the mirrors from the store (the hub's wake-up).
  void LoadMirrors();
  // Writes PlayerInfo gold and money into the multiplayer labels.
  void UpdateMPText();

  // Opens the new-car popup for a car template.
  void ShowNewCar(const std::string& templateName);

  // --- adverts ---
  void BeginAds();
  void EndAds();
};
