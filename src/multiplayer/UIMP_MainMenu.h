#pragma once
// The multiplayer main menu of the garage: shows the chosen multiplayer car,
// whether the player owns it, and sells its upgrades for multiplayer money.

#include "platform/engine.h"

#include <memory>
#include <string>

class CarData;
class CarInfo;
class UpgradeData;

class UIMP_MainMenu : public Component {
 public:
  // --- what the menu shows ---
  std::shared_ptr<CarData> shownCar;  // the car at PlayerInfo::currentCar_MP
  bool isOwned = false;               // blueprints at least the car's requirement
  std::string craftsText;             // "collected/required" while not owned

  // Shows the car at PlayerInfo::currentCar_MP; an owned car becomes the stored
  // multiplayer car ("currenCar_MP"). Nothing (logged) when the index is outside
  // the car list.
  void SpawnCar_MP();

  // One level of `upgrade` on `car` for its price at the current level in
  // multiplayer money. Refused (false, nothing charged) at maxLevel or when the
  // player cannot pay.
  static bool BuyUpgrade(CarInfo& car, const UpgradeData& upgrade);

  // The menu closes: the garage need not open it again.
  void Close();
  void OnDisable() override;
};
