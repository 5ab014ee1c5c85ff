#pragma once
// The garage's upgrade window (`Hub/winUpgrade`): one upgrade of the showroom car
// at a time ("fuel", "winch", "speed" or "power", as the hub's `curUpg` says), its
// level, price, current and next value, bought for coins or for a rewarded advert.

#include "platform/engine.h"

#include <string>

class Image;
class Text;

class WinUpgradeController : public Component {
 public:
  static inline Ref<WinUpgradeController> instance;

  WinUpgradeController();
  ~WinUpgradeController() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> adsButton;
  Ref<Text> level, price;
  Ref<GameObject> aboutSpeed, aboutPower, aboutWinch, aboutFuel;
  Ref<GameObject> panelSpeed, panelFuel, panelPower, panelWinch;
  Ref<Text> curSpeed, upgSpeed, curPower, upgPower, curFuel, upgFuel, curWinch, upgWinch;
  Ref<Image> imgUpgrade;
  std::string speedSpr, winchSpr, fuelSpr, powerSpr;
  Ref<Text> name;
  Ref<GameObject> btnBuy;

  std::string txt_WinchPower;  // "<pull> H"

  // --- lifecycle ---
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // --- the window ---
  void GetCurProgress();
  void BuyUpgrade();
  void BuyUpgradeAds();
  void UpgradeAds();
  static void PlusUpgradeTask();

  // Writes the winch's pull (its `power`) into the winch page.
  void ShowWinchPower(float power);
  static std::string WinchPowerText(float power);
  // The whole part of base × (1 + 0.05 × level), computed so that the designer's
  // round examples hold (60 at level 1 is 63, 100 at level 3 is 115).
  static int WholeUpgraded(double base, int level);
  // A float as the player reads it: at most 7 significant digits, no trailing zeros.
  static std::string FloatText(float value);

 private:
  // The chosen upgrade's showroom level; -1 for none.
  static int LevelOf(const std::string& upgrade);
  bool advertSubscribed = false;
};
