#pragma once
// The multiplayer menu of the garage hub: one multiplayer car at a time in the
// showroom, locked until the player holds its blueprints, its three upgrades
// (Engine, Speed, Nitro) sold level by level for multiplayer money or an
// advert, its flag and colour windows, and the ways into the crate screen, the
// player, driver, animation, emoji and avatar windows and the game modes. Its
// back button walks out of these windows one level at a time and finally
// returns to the single-player hub.

#include "platform/engine.h"

#include <memory>
#include <string>
#include <vector>

class CarData;
class CarInfo;
class ColorData;
class FlagData;
class Image;
class Text;
class UIMP_ColorBtn;
class UIMP_Driver;
class UIMP_FlagBtn;
class UpgradeData;

class UIMP_MainMenu : public Component {
 public:
  static inline Ref<UIMP_MainMenu> instance;

  UIMP_MainMenu();
  ~UIMP_MainMenu() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // --- state ---
  std::shared_ptr<CarData> carData;  // the shown car
  std::shared_ptr<CarInfo> carInfo;  // its record
  std::shared_ptr<UpgradeData> upgrade;  // of the open upgrade window
  int upgradeLevel = 0;
  Ref<UIMP_Driver> driverController;  // the player window's figure

  // --- car texts and upgrade bars ---
  Ref<Text> txt_carName, txt_carName_CarMenu, txt_carCraft;
  Ref<Image> img_Menu_Engine, img_Menu_Speed, img_Menu_Nitro;
  Ref<Text> txt_MenuName_Engine, txt_MenuName_Speed, txt_MenuName_Nitro;
  Ref<Image> progress_Engine, progress_Speed, progress_Nitro;

  // --- upgrade window ---
  Ref<GameObject> go_Upgrade;
  Ref<Text> txt_upgrade_Name, txt_upgrade_Desc, txt_upgrade_Level, txt_upgrade_Now, txt_upgrade_Next,
      txt_upgrade_Price;
  Ref<Image> img_upgrade;

  // --- panels ---
  Ref<GameObject> go_Main, go_MainHead, go_MP, go_MP_mainMenu, go_MP_head, go_footer, go_lockCar, go_MenuCar,
      go_Crates, go_Drivers, go_Animations, go_Player, go_Avatar, go_Emojis, go_GameModes, go_GameModesSelectRoom,
      go_FlagWindow, go_ColorWindow, go_CrateReady, go_noMoney;
  Ref<Image> img_Avatar;

  // --- flag window ---
  std::string flagBtnTemplate;
  Ref<Transform> tr_FlagBtnParent;
  std::vector<Ref<GameObject>> flags;
  Ref<UIMP_FlagBtn> flagBtn;  // last tapped
  Ref<GameObject> btnBuyFlag_Gold, btnBuyFlag_Money, btnBuyFlag_Set, btnBuyFlag_Del;
  Ref<Text> txt_btnBuyFlag_Gold, txt_btnBuyFlag_Money;

  // --- colour window ---
  std::string colorBtnTemplate;
  Ref<Transform> tr_ColorBtnParent;
  std::vector<Ref<GameObject>> colors;
  Ref<UIMP_ColorBtn> colorBtn;
  Ref<GameObject> btnBuyColor_Gold, btnBuyColor_Money, btnBuyColor_Set, btnBuyColor_Del;
  Ref<Text> txt_btnBuyColor_Gold, txt_btnBuyColor_Money;

  // --- the car and its upgrades ---
  // Shows the car at PlayerInfo::currentCar_MP (an index outside the list is
  // logged and becomes 0); an owned car is stored as "currenCar_MP".
  void SpawnCar_MP();
  void Click_ChangeCar(bool isNext);
  // Bars, currency texts, crate badge and avatar.
  void Setup();
  void SetupAvatar();
  void Click_Upgrade(const std::string& upgradeName);
  void SetupUpgradeWindow();
  void Click_Upgrade_Buy();
  void BuyUpgrade();
  void Click_Upgrade_AD();
  void RewardUpgrade();
  // Closes the innermost open window.
  void Click_Back();

  // --- flags ---
  void Click_Flag_OpenWindow();
  void SetupFlagWindow();
  void Click_Flag_Select(UIMP_FlagBtn* button);
  void Click_Flag_Buy(bool isGold);
  void BuyFlag(bool isGold);
  void Click_Flag_Set();
  void Click_Flag_Del();

  // --- colours ---
  void Click_Color_OpenWindow();
  void SetupColorWindow();
  void Click_Color_Select(UIMP_ColorBtn* button);
  void Click_Color_Buy(bool isGold);
  void BuyColor(bool isGold);
  void Click_Color_Set();
  void Click_Color_Del();

 private:
  // The upgrade bar of one upgrade.
  void SetupBar(const std::shared_ptr<UpgradeData>& upgradeData, const Ref<Image>& icon, const Ref<Text>& name,
                const Ref<Image>& fill);
  // Logs one error and answers false without a record or a tapped button.
  bool CanActOnCar(const char* action) const;
};
