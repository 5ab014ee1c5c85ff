/*
 * Runs the multiplayer garage menu: car choice, upgrades, flags, colours and the way back through
 * its windows. SpawnCar_MP and Click_Back load carData and carInfo from PlayerInfo::currentCar_MP,
 * and the upgrade, flag and colour actions work on that pair. Flags and colours take the same
 * path: opening builds a grid, a tap remembers the button and previews the item on the showroom
 * car, and buy, set or delete change the car's record. A grid refresh replaces its buttons, so
 * flagBtn and colorBtn are carried over by item name.
 */
#include "multiplayer/UIMP_MainMenu.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/ColorData.h"
#include "core/FlagData.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/UpgradeData.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MPMenuLinks.h"
#include "multiplayer/UIMP_ColorBtn.h"
#include "multiplayer/UIMP_Driver.h"
#include "multiplayer/UIMP_FlagBtn.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "rewards/AchievementSet.h"
#include "shop/RewardWorking.h"

#include <fmt/format.h>

namespace {

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }

void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

std::string Localised(const std::string& key) {
  // Without a Localisation the key itself is shown.
  return Localisation::instance != nullptr ? Localisation::instance->GetText(key) : key;
}

void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void UpdateHubTexts() {
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) hub->UpdateMPText();
}

// The spend of a flag or colour purchase, in the currency chosen.
void Spend(bool isGold, int price, const char* reason) {
  PlayerInfo::SetCurrency(isGold ? Currency::Gold : Currency::Money, false, price);
  if (AnalyticEvents* analytics = AnalyticEvents::instance) {
    if (isGold) analytics->Gold(price, "", reason);
    else analytics->Dollars(price, "", reason);
  }
}

// What a flag or colour purchase may charge: a price above 0 the balance covers.
bool CanPay(bool isGold, int priceGold, int priceMoney) {
  // Only a price of 0 or less is logged. A balance that is too low just gives false, and one equal
  // to the price is enough.
  const int price = isGold ? priceGold : priceMoney;
  if (price <= 0) {
    Log::Warning("UIMP_MainMenu: not sold for {}", isGold ? "gold" : "money");
    return false;
  }
  return (isGold ? PlayerInfo::gold : PlayerInfo::money) >= price;
}

template <class Data>
bool SameItem(const std::shared_ptr<Data>& a, const std::shared_ptr<Data>& b) {
  // Compares names and not pointers, so two objects describing the same item match. A null matches
  // nothing, not even another null.
  return a != nullptr && b != nullptr && a->displayName == b->displayName;
}

// The action buttons of a tapped flag or colour.
struct ActionButtons {
  // The members are references to the menu's own fields, so an ActionButtons must not outlive the
  // menu; it is built on the spot for each use.
  const Ref<GameObject>& buyGold;
  const Ref<GameObject>& buyMoney;
  const Ref<GameObject>& set;
  const Ref<GameObject>& del;
  const Ref<Text>& priceGold;
  const Ref<Text>& priceMoney;

  void HideAll() const {
    for (const Ref<GameObject>* b : {&buyGold, &buyMoney, &set, &del}) Show(*b, false);
  }
  // An owned item gets exactly one of set and delete. Otherwise both are hidden and each currency
  // is offered only if the item is locked and priced in it: locked with gold 20 and money 0 shows
  // the gold button alone.
  void Choose(bool owned, bool isCurrent, bool locked, int gold, int money) const {
    if (owned) {
      Show(set, !isCurrent);
      Show(del, isCurrent);
      Show(buyGold, false);
      Show(buyMoney, false);
      return;
    }
    Show(set, false);
    Show(del, false);
    Show(buyGold, locked && gold > 0);
    Show(buyMoney, locked && money > 0);
    if (locked) {
      SetText(priceGold, std::to_string(gold));
      SetText(priceMoney, std::to_string(money));
    }
  }
};

// Rebuilds a grid of flag or colour buttons in catalogue order; the tapped
// button follows its item into the new grid. `item` reads a button's item.
template <class Button, class Data, class Item>
void RebuildGrid(const std::string& templateName, Transform* parent, std::vector<Ref<GameObject>>& items,
                 Ref<Button>& tapped, const std::vector<std::shared_ptr<Data>>& catalogue, const CarInfo& car,
                 Item item) {
  // Read before DropItems, because the tapped button is part of the grid about to be dropped.
  const std::shared_ptr<Data> tappedData = tapped ? item(*tapped) : nullptr;
  MPMenuLinks::DropItems(items);
  tapped = nullptr;
  for (const std::shared_ptr<Data>& entry : catalogue) {
    if (entry == nullptr) continue;
    GameObject* made = MPMenuLinks::MakeItem(templateName, parent, entry->displayName);
    // Every entry uses the same template, so the build stops at the first failure instead of
    // repeating it for the rest of the catalogue.
    if (made == nullptr) return;
    // Listed before the component check, so that an object without a button component is still
    // dropped by the next rebuild.
    items.emplace_back(made);
    Button* button = made->GetComponent<Button>();
    if (button == nullptr) {
      Log::Error("UIMP_MainMenu: the grid template \"{}\" has no button component", templateName);
      continue;
    }
    button->Setup(car, entry);
    // From here the tapped reference points into the new grid. If the item is no longer in the
    // catalogue it stays null, and the buy and set methods refuse to act.
    if (SameItem(entry, tappedData)) tapped = button;
  }
}

const char* kNoCarLine = "GarageController.instance.mp_car == null Попробуй еще раз кликнуть";

}  // namespace

// Set here as well as in OnEnable, so the menu can be found before it is first enabled.
UIMP_MainMenu::UIMP_MainMenu() { instance = this; }

UIMP_MainMenu::~UIMP_MainMenu() {
  // The advert callback captures this menu, so it must be gone before the menu is; otherwise a
  // late advert would call into a destroyed object.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

void UIMP_MainMenu::Describe(FieldVisitor& f) {
  f("driverController", driverController);
  f("txt_carName", txt_carName); f("txt_carName_CarMenu", txt_carName_CarMenu); f("txt_carCraft", txt_carCraft);
  f("img_Menu_Engine", img_Menu_Engine); f("img_Menu_Speed", img_Menu_Speed); f("img_Menu_Nitro", img_Menu_Nitro);
  f("txt_MenuName_Engine", txt_MenuName_Engine); f("txt_MenuName_Speed", txt_MenuName_Speed);
  f("txt_MenuName_Nitro", txt_MenuName_Nitro);
  f("progress_Engine", progress_Engine); f("progress_Speed", progress_Speed); f("progress_Nitro", progress_Nitro);
  f("go_Upgrade", go_Upgrade); f("txt_upgrade_Name", txt_upgrade_Name); f("txt_upgrade_Desc", txt_upgrade_Desc);
  f("img_upgrade", img_upgrade); f("txt_upgrade_Level", txt_upgrade_Level); f("txt_upgrade_Now", txt_upgrade_Now);
  f("txt_upgrade_Next", txt_upgrade_Next); f("txt_upgrade_Price", txt_upgrade_Price);
  f("go_Main", go_Main); f("go_MainHead", go_MainHead); f("go_MP", go_MP); f("go_MP_mainMenu", go_MP_mainMenu);
  f("go_MP_head", go_MP_head); f("go_footer", go_footer); f("go_lockCar", go_lockCar); f("go_MenuCar", go_MenuCar);
  f("go_Crates", go_Crates); f("go_Drivers", go_Drivers); f("go_Animations", go_Animations); f("go_Player", go_Player);
  f("go_Avatar", go_Avatar); f("go_Emojis", go_Emojis); f("go_GameModes", go_GameModes);
  f("go_GameModesSelectRoom", go_GameModesSelectRoom); f("go_FlagWindow", go_FlagWindow);
  f("go_ColorWindow", go_ColorWindow); f("go_CrateReady", go_CrateReady); f("go_noMoney", go_noMoney);
  f("img_Avatar", img_Avatar);
  f("flagBtnTemplate", flagBtnTemplate); f("tr_FlagBtnParent", tr_FlagBtnParent);
  f("btnBuyFlag_Gold", btnBuyFlag_Gold); f("btnBuyFlag_Money", btnBuyFlag_Money); f("btnBuyFlag_Set", btnBuyFlag_Set);
  f("btnBuyFlag_Del", btnBuyFlag_Del); f("txt_btnBuyFlag_Gold", txt_btnBuyFlag_Gold);
  f("txt_btnBuyFlag_Money", txt_btnBuyFlag_Money);
  f("colorBtnTemplate", colorBtnTemplate); f("tr_ColorBtnParent", tr_ColorBtnParent);
  f("btnBuyColor_Gold", btnBuyColor_Gold); f("btnBuyColor_Money", btnBuyColor_Money);
  f("btnBuyColor_Set", btnBuyColor_Set); f("btnBuyColor_Del", btnBuyColor_Del);
  f("txt_btnBuyColor_Gold", txt_btnBuyColor_Gold); f("txt_btnBuyColor_Money", txt_btnBuyColor_Money);
}

// The online pack offer pops by itself: its controller sits on the menu's own
// onlineOffer child and counts the openings in its own OnEnable.
void UIMP_MainMenu::OnEnable() { instance = this; }

void UIMP_MainMenu::OnDisable() { PlayerInfo::isNeedOpenMPInGarage = false; }

// --- the car ---

void UIMP_MainMenu::SpawnCar_MP() {
  AllData* data = AllData::Instance;
  if (data == nullptr || data->Cars.empty()) {
    Log::Error("UIMP_MainMenu: no multiplayer cars to show");
    return;
  }
  int index = PlayerInfo::currentCar_MP;
  // An index outside the list or a null entry falls back to the first car. The 0 is written back
  // to PlayerInfo, so that Click_ChangeCar steps on from the car really shown.
  if (index < 0 || index >= static_cast<int>(data->Cars.size()) || data->Cars[static_cast<size_t>(index)] == nullptr) {
    Log::Warning("UIMP_MainMenu: no car at index {}; the first car is shown", index);
    index = 0;
    PlayerInfo::currentCar_MP = 0;
  }
  carData = data->Cars[static_cast<size_t>(index)];
  carInfo = PlayerInfo::GetCarProgress(carData->displayName, true);
  // No record counts as 0 crafts, so a car with reqCraft 0 is available from the start. With 3
  // crafts of 10 the label reads "3/10", the lock is shown and the footer is hidden.
  const int crafts = carInfo ? carInfo->crafts : 0;
  if (crafts < carData->reqCraft) {
    Show(go_footer, false);
    Show(go_lockCar, true);
    SetText(txt_carCraft, fmt::format("{}/{}", crafts, carData->reqCraft));
  } else {
    // Only an available car is stored. Browsing onto a locked one changes currentCar_MP in memory
    // but not the saved choice.
    ProgressStore::SetInt("currenCar_MP", index);
    ProgressStore::Save();
    Show(go_footer, true);
    Show(go_lockCar, false);
  }
  SetText(txt_carName, carData->displayName);
  SetText(txt_carName_CarMenu, carData->displayName);
  // The garage shows the car whether it is locked or not. Setup comes after carInfo is loaded,
  // because the bars read their levels from it.
  if (GarageController* garage = GarageController::instance) garage->ChangeCarMP(*carData);
  Setup();
}

void UIMP_MainMenu::Click_ChangeCar(bool isNext) {
  const int count = AllData::Instance != nullptr ? static_cast<int>(AllData::Instance->Cars.size()) : 0;
  if (count == 0) return;
  // Steps by one and wraps at both ends: with 5 cars, next from 4 gives 5 and then 0, and previous
  // from 0 gives -1 and then 4. Locked cars are not skipped.
  int index = PlayerInfo::currentCar_MP + (isNext ? 1 : -1);
  if (index > count - 1) index = 0;
  if (index < 0) index = count - 1;
  PlayerInfo::currentCar_MP = index;
  SpawnCar_MP();
}

void UIMP_MainMenu::SetupBar(const std::shared_ptr<UpgradeData>& upgradeData, const Ref<Image>& icon,
                             const Ref<Text>& name, const Ref<Image>& fill) {
  // Without upgrade data the icon and name are cleared and the bar is emptied, so nothing of an
  // earlier state remains.
  if (icon) icon->sprite = upgradeData ? upgradeData->upgradeIcon : "";
  SetText(name, upgradeData ? upgradeData->upgradeName : "");
  if (!fill) return;
  // No car record counts as level 0. Level 3 with a maxLevel of 10 fills the bar to 0.3; the cast
  // to float is needed, as whole-number division would give 0.
  const int level = carInfo && upgradeData ? carInfo->GetUpgrade(upgradeData->upgradeName) : 0;
  // A designer's maxLevel of 0 shows an empty bar rather than dividing by zero.
  const int maxLevel = upgradeData ? upgradeData->maxLevel : 0;
  fill->SetFillAmount(maxLevel > 0 ? static_cast<float>(level) / static_cast<float>(maxLevel) : 0.0f);
}

// Redraws what depends on the car and the player. It must run after each change of car or upgrade
// level, since the bars do not follow carInfo by themselves.
void UIMP_MainMenu::Setup() {
  AllData* data = AllData::Instance;
  SetupBar(data ? data->upgradeEngine : nullptr, img_Menu_Engine, txt_MenuName_Engine, progress_Engine);
  SetupBar(data ? data->upgradeSpeed : nullptr, img_Menu_Speed, txt_MenuName_Speed, progress_Speed);
  SetupBar(data ? data->upgradeNitro : nullptr, img_Menu_Nitro, txt_MenuName_Nitro, progress_Nitro);
  UpdateHubTexts();
  Show(go_CrateReady, PlayerInfo::CheckAvailableCrates());
  SetupAvatar();
}

void UIMP_MainMenu::SetupAvatar() {
  // With no avatar selected, or one without a definition, the picture keeps its present sprite.
  if (!img_Avatar) return;
  if (auto avatar = PlayerInfo::GetAvatarCurrent(); avatar && avatar->avatarData)
    img_Avatar->sprite = avatar->avatarData->icon;
}

// --- upgrades ---

void UIMP_MainMenu::Click_Upgrade(const std::string& upgradeName) {
  // The showroom may hold no car yet. SpawnCar_MP asks the garage for one, and the second look
  // decides whether to go on.
  MP_Car* car = MPMenuLinks::ShowroomCar();
  if (car == nullptr) {
    SpawnCar_MP();
    car = MPMenuLinks::ShowroomCar();
  }
  if (car == nullptr) {
    Log::Error("{}", kNoCarLine);
    return;
  }
  MPMenuLinks::CarSetupCar(car, "", false);
  upgrade = AllData::Instance != nullptr ? AllData::Instance->GetUpgrade(upgradeName) : nullptr;
  if (upgrade == nullptr || carInfo == nullptr) {
    Log::Error("UIMP_MainMenu: no upgrade \"{}\" or no car record", upgradeName);
    return;
  }
  // Kept in a member because the window, the price check and the purchase all work from this
  // level. It is read afresh at each tap on an upgrade.
  upgradeLevel = carInfo->GetUpgrade(upgrade->upgradeName);
  // At the top level the window stays closed, so an upgrade past maxLevel is never offered from
  // here.
  if (upgradeLevel < upgrade->maxLevel) {
    SetupUpgradeWindow();
  } else {
    Log::Info("достигнут максимальный уровень прокачки!");
  }
  Show(go_FlagWindow, false);
  Show(go_ColorWindow, false);
}

void UIMP_MainMenu::SetupUpgradeWindow() {
  if (upgrade == nullptr || carData == nullptr) return;
  Show(go_Upgrade, true);
  SetText(txt_upgrade_Name, Localised(upgrade->upgradeName));
  SetText(txt_upgrade_Desc, Localised(upgrade->upgradeDesc));
  if (img_upgrade) img_upgrade->sprite = upgrade->upgradeIcon;
  // Click_Upgrade opens the window only below maxLevel, so upgradeLevel + 1 used further down is
  // at most maxLevel. At level 4 of 5 the window compares the values of levels 4 and 5 and asks
  // the price for level 4.
  SetText(txt_upgrade_Level, fmt::format("Level {}/{}", upgradeLevel, upgrade->maxLevel));
  SetText(txt_upgrade_Now,
          fmt::format("{} {}", carData->GetValByUpgradeAndLevel(upgrade.get(), upgradeLevel), upgrade->upgradeValName));
  SetText(txt_upgrade_Next, fmt::format("{} {}", carData->GetValByUpgradeAndLevel(upgrade.get(), upgradeLevel + 1),
                                        upgrade->upgradeValName));
  SetText(txt_upgrade_Price, std::to_string(upgrade->GetPriceByLevel(upgradeLevel)));
}

void UIMP_MainMenu::Click_Upgrade_Buy() {
  if (upgrade == nullptr || carInfo == nullptr) {
    Log::Error("UIMP_MainMenu: no upgrade window open to buy from");
    return;
  }
  // Upgrades are sold for money only. If the balance is short the window simply stays open.
  if (PlayerInfo::money >= upgrade->GetPriceByLevel(upgradeLevel)) BuyUpgrade();
}

void UIMP_MainMenu::BuyUpgrade() {
  if (upgrade == nullptr || carInfo == nullptr) return;
  // The price belongs to the level before the purchase, the same one the window shows, and is
  // taken once so that the charge and the analytics agree.
  const int price = upgrade->GetPriceByLevel(upgradeLevel);
  if (AchievementSet::instance != nullptr) AchievementSet::instance->Mechanic();
  Show(go_Upgrade, false);
  PlayerInfo::SetCurrency(Currency::Money, false, price);
  carInfo->SetUpgrade(upgrade->upgradeName);
  // Redrawn after SetUpgrade so the bar shows the new level, and saved only once both the spend
  // and the level are recorded.
  Setup();
  PushSave();
  if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Dollars(price, "", "upgrade_" + upgrade->upgradeName);
}

void UIMP_MainMenu::Click_Upgrade_AD() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr || upgrade == nullptr) {
    Log::Debug("UIMP_MainMenu: no advert service or no upgrade window");
    return;
  }
  // Placement has to be set before RewardedAds starts the advert, and so does the subscription, or
  // its end could go unnoticed.
  ads->Placement = "rew_pvp_upgrade_" + upgrade->upgradeName;
  // One subscription however often the button is tapped: one advert pays once.
  ads->AdsFinished.Remove(this, "RewardUpgrade");
  ads->AdsFinished.Add(this, "RewardUpgrade", [this] { RewardUpgrade(); });
  ads->RewardedAds();
}

void UIMP_MainMenu::RewardUpgrade() {
  // AdsFinished belongs to the shared advert service. Unsubscribing first keeps a later advert,
  // started for another reward, from paying out an upgrade as well.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "RewardUpgrade");
  Show(go_Upgrade, false);
  if (carInfo == nullptr || upgrade == nullptr) return;
  // Raises the level as a purchase does, but without a charge.
  carInfo->SetUpgrade(upgrade->upgradeName);
  Setup();
}

// --- back ---

void UIMP_MainMenu::Click_Back() {
  // This part runs on each press, whichever window is closed below: the car pair is reloaded from
  // currentCar_MP, reset to 0 if out of range, and the menu is redrawn.
  if (MP_Car* car = MPMenuLinks::ShowroomCar()) MPMenuLinks::CarSetupCar(car, "", true);
  if (AllData* data = AllData::Instance; data != nullptr && !data->Cars.empty()) {
    if (PlayerInfo::currentCar_MP < 0 || PlayerInfo::currentCar_MP >= static_cast<int>(data->Cars.size()))
      PlayerInfo::currentCar_MP = 0;
    carData = data->Cars[static_cast<size_t>(PlayerInfo::currentCar_MP)];
    if (carData) carInfo = PlayerInfo::GetCarProgress(carData->displayName, true);
  }
  Setup();
  const auto setDriver = [this](bool on) {
    if (driverController) driverController->SetDriver(on);
  };
  // One press goes back one level. The windows are tested in a fixed order and the first one found
  // open is closed, after which its branch returns.
  if (Shown(go_GameModes) || Shown(go_GameModesSelectRoom)) {
    Show(go_GameModes, false);
    Show(go_GameModesSelectRoom, false);
    Show(go_MP_mainMenu, true);
    return;
  }
  if (Shown(go_Player)) {
    setDriver(false);
    Show(go_Player, false);
    Show(go_MP_mainMenu, true);
    return;
  }
  // These four windows lead back to the player window and not to the main menu.
  for (const Ref<GameObject>* window : {&go_Avatar, &go_Emojis, &go_Animations, &go_Drivers}) {
    if (!Shown(*window)) continue;
    // Hiding a window that is a UIMP_Driver also switches its cameras to the car, so the call
    // after the hiding restores the driver view along with the figure.
    setDriver(true);
    Show(*window, false);
    Show(go_Player, true);
    // Hiding a driver window removed the figure: put it back.
    setDriver(true);
    return;
  }
  if (Shown(go_Crates)) {
    Show(go_Crates, false);
    Show(go_MP_mainMenu, true);
    // Loads the car again so that crafts gained meanwhile count: a car that has now reached
    // reqCraft loses its lock on return.
    SpawnCar_MP();
    return;
  }
  // Flags, colours and upgrades were opened from the car menu, so they return there.
  for (const Ref<GameObject>* window : {&go_FlagWindow, &go_ColorWindow, &go_Upgrade}) {
    if (!Shown(*window)) continue;
    Show(*window, false);
    Show(go_MenuCar, true);
    return;
  }
  if (Shown(go_MenuCar)) {
    Show(go_MenuCar, false);
    Show(go_MP_mainMenu, true);
    Show(go_footer, true);
    Show(go_FlagWindow, false);
    return;
  }
  // The last level: leaves multiplayer for the main garage and has the hub bring back the
  // single-player car. With no known window open, the press only does the refresh above.
  if (Shown(go_MP_mainMenu)) {
    Show(go_MP, false);
    Show(go_Main, true);
    Show(go_MainHead, true);
    if (UI_Garage_controller* hub = UI_Garage_controller::instance) hub->SpawnCar_Single();
  }
}

// --- flags and colours ---

bool UIMP_MainMenu::CanActOnCar(const char* action) const {
  // The action text serves only the log, to tell which tap came without a car record.
  if (carInfo == nullptr) {
    Log::Error("UIMP_MainMenu: {} without a car record", action);
    return false;
  }
  return true;
}

// Closes the car menu and the colour window, then builds the grid. The action buttons stay hidden
// until a flag is tapped, as they describe a tapped one.
void UIMP_MainMenu::Click_Flag_OpenWindow() {
  MPMenuLinks::CarSetupCar(MPMenuLinks::ShowroomCar(), "", false);
  Show(go_ColorWindow, false);
  Show(go_FlagWindow, true);
  Show(go_MenuCar, false);
  SetupFlagWindow();
  ActionButtons{btnBuyFlag_Gold, btnBuyFlag_Money, btnBuyFlag_Set, btnBuyFlag_Del, txt_btnBuyFlag_Gold,
                txt_btnBuyFlag_Money}
      .HideAll();
}

void UIMP_MainMenu::SetupFlagWindow() {
  if (!CanActOnCar("the flag grid") || AllData::Instance == nullptr) return;
  RebuildGrid(flagBtnTemplate, tr_FlagBtnParent.Get(), flags, flagBtn, AllData::Instance->Flags, *carInfo,
              [](const UIMP_FlagBtn& b) { return b.flagData; });
}

void UIMP_MainMenu::Click_Flag_Select(UIMP_FlagBtn* button) {
  if (button == nullptr || button->flagData == nullptr || !CanActOnCar("a flag tap")) return;
  // Must be set before SetupFlagWindow, which carries the tapped flag over by reading this button.
  flagBtn = button;
  // A reference into the button. It is used only up to the rebuild at the end, which drops the
  // button it points into.
  const auto& flag = button->flagData;
  const bool locked = button->go_Lock && button->go_Lock->ActiveSelf();
  ActionButtons{btnBuyFlag_Gold, btnBuyFlag_Money, btnBuyFlag_Set, btnBuyFlag_Del, txt_btnBuyFlag_Gold,
                txt_btnBuyFlag_Money}
      .Choose(carInfo->HasFlag(flag->displayName), SameItem(carInfo->flag_curr, flag), locked, flag->price_Gold, flag->price_Money);
  // Only a preview on the showroom car: carInfo is not changed, so a flag that is not owned can be
  // tried on too.
  MPMenuLinks::CarSetupFlag(MPMenuLinks::ShowroomCar(), flag);
  SetupFlagWindow();
}

void UIMP_MainMenu::Click_Flag_Buy(bool isGold) {
  if (!flagBtn || flagBtn->flagData == nullptr || !CanActOnCar("a flag purchase")) {
    Log::Error("UIMP_MainMenu: no flag tapped to buy");
    return;
  }
  const auto& flag = flagBtn->flagData;
  // Stops a second tap from charging again for a flag the car already has.
  if (carInfo->HasFlag(flag->displayName)) {
    Log::Warning("UIMP_MainMenu: {} already owns {}", carInfo->carName, flag->displayName);
    return;
  }
  if (CanPay(isGold, flag->price_Gold, flag->price_Money)) BuyFlag(isGold);
}

void UIMP_MainMenu::BuyFlag(bool isGold) {
  if (!flagBtn || flagBtn->flagData == nullptr || carInfo == nullptr) return;
  // A share of its own, so the flag does not depend on the button, which SetupFlagWindow drops.
  const std::shared_ptr<FlagData> flag = flagBtn->flagData;
  carInfo->AddFlag(flag, true);
  Spend(isGold, isGold ? flag->price_Gold : flag->price_Money, "upgrade_flag");
  UpdateHubTexts();
  // A grid rebuild does not touch the action buttons, so they are switched by hand to the state of
  // a worn flag: no buying, only delete.
  Show(btnBuyFlag_Gold, false);
  Show(btnBuyFlag_Money, false);
  Show(btnBuyFlag_Del, true);
  SetupFlagWindow();
  PushSave();
}

void UIMP_MainMenu::Click_Flag_Set() {
  if (!flagBtn || flagBtn->flagData == nullptr || !CanActOnCar("setting a flag")) {
    Log::Error("UIMP_MainMenu: no flag tapped to set");
    return;
  }
  const std::shared_ptr<FlagData> flag = flagBtn->flagData;
  // The same call a purchase makes, but without Spend: putting on an owned flag is free.
  carInfo->AddFlag(flag, true);
  MPMenuLinks::CarSetupFlag(MPMenuLinks::ShowroomCar(), flag);
  Show(btnBuyFlag_Set, false);
  Show(btnBuyFlag_Del, true);
  SetupFlagWindow();
}

void UIMP_MainMenu::Click_Flag_Del() {
  if (!CanActOnCar("removing a flag")) return;
  carInfo->DelFlag();
  // A null flag stands for none on the showroom car. The set button returns, so the flag can be
  // put on again.
  MPMenuLinks::CarSetupFlag(MPMenuLinks::ShowroomCar(), nullptr);
  Show(btnBuyFlag_Set, true);
  Show(btnBuyFlag_Del, false);
}

void UIMP_MainMenu::Click_Color_OpenWindow() {
  // Follows the flag window step by step with the colour fields; a change to one path usually
  // belongs in the other as well.
  MPMenuLinks::CarSetupCar(MPMenuLinks::ShowroomCar(), "", false);
  Show(go_MenuCar, false);
  Show(go_FlagWindow, false);
  Show(go_ColorWindow, true);
  SetupColorWindow();
  ActionButtons{btnBuyColor_Gold, btnBuyColor_Money, btnBuyColor_Set, btnBuyColor_Del, txt_btnBuyColor_Gold,
                txt_btnBuyColor_Money}
      .HideAll();
}

void UIMP_MainMenu::SetupColorWindow() {
  if (!CanActOnCar("the colour grid") || AllData::Instance == nullptr) return;
  RebuildGrid(colorBtnTemplate, tr_ColorBtnParent.Get(), colors, colorBtn, AllData::Instance->Colors, *carInfo,
              [](const UIMP_ColorBtn& b) { return b.colorData; });
}

void UIMP_MainMenu::Click_Color_Select(UIMP_ColorBtn* button) {
  if (button == nullptr || button->colorData == nullptr || !CanActOnCar("a colour tap")) return;
  // As with flags, this comes before the rebuild that looks the tapped colour up, and the
  // reference taken from the button is not used after it.
  colorBtn = button;
  const auto& color = button->colorData;
  const bool locked = button->go_Lock && button->go_Lock->ActiveSelf();
  const ActionButtons actions{btnBuyColor_Gold, btnBuyColor_Money, btnBuyColor_Set, btnBuyColor_Del,
                              txt_btnBuyColor_Gold, txt_btnBuyColor_Money};
  actions.HideAll();
  actions.Choose(carInfo->HasColor(color->displayName), SameItem(carInfo->color_curr, color), locked, color->price_Gold, color->price_Money);
  // Shows the colour on the showroom car without recording it in carInfo.
  MPMenuLinks::CarSetupColor(MPMenuLinks::ShowroomCar(), color);
  SetupColorWindow();
}

void UIMP_MainMenu::Click_Color_Buy(bool isGold) {
  if (!colorBtn || colorBtn->colorData == nullptr || !CanActOnCar("a colour purchase")) {
    Log::Error("UIMP_MainMenu: no colour tapped to buy");
    return;
  }
  const auto& color = colorBtn->colorData;
  // Ownership is checked before the price, so an owned colour is never charged, whatever the
  // balance.
  if (carInfo->HasColor(color->displayName)) {
    Log::Warning("UIMP_MainMenu: {} already owns {}", carInfo->carName, color->displayName);
    return;
  }
  if (CanPay(isGold, color->price_Gold, color->price_Money)) BuyColor(isGold);
}

void UIMP_MainMenu::BuyColor(bool isGold) {
  if (!colorBtn || colorBtn->colorData == nullptr || carInfo == nullptr) return;
  // Held separately from the button, which the rebuild of the colour grid drops.
  const std::shared_ptr<ColorData> color = colorBtn->colorData;
  carInfo->AddColor(color, true);
  Spend(isGold, isGold ? color->price_Gold : color->price_Money, "upgrade_color");
  UpdateHubTexts();
  Show(btnBuyColor_Gold, false);
  Show(btnBuyColor_Money, false);
  Show(btnBuyColor_Del, true);
  SetupColorWindow();
  // Comes after AddColor and Spend, so the save holds the colour together with the reduced
  // balance.
  PushSave();
}

void UIMP_MainMenu::Click_Color_Set() {
  if (!colorBtn || colorBtn->colorData == nullptr || !CanActOnCar("setting a colour")) {
    Log::Error("UIMP_MainMenu: no colour tapped to set");
    return;
  }
  const std::shared_ptr<ColorData> color = colorBtn->colorData;
  // Records the colour on the car without a charge, then paints the showroom car to match.
  carInfo->AddColor(color, true);
  MPMenuLinks::CarSetupColor(MPMenuLinks::ShowroomCar(), color);
  Show(btnBuyColor_Set, false);
  Show(btnBuyColor_Del, true);
  SetupColorWindow();
}

void UIMP_MainMenu::Click_Color_Del() {
  if (!CanActOnCar("removing a colour")) return;
  // Clears the colour in the record first, then on the showroom car, where null stands for no
  // chosen colour.
  carInfo->DelColor();
  MPMenuLinks::CarSetupColor(MPMenuLinks::ShowroomCar(), nullptr);
  Show(btnBuyColor_Set, true);
  Show(btnBuyColor_Del, false);
}

DUSTLINE_COMPONENT(UIMP_MainMenu)
DUSTLINE_METHOD(UIMP_MainMenu, SpawnCar_MP)
DUSTLINE_METHOD(UIMP_MainMenu, Click_ChangeCar)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Upgrade)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Upgrade_Buy)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Upgrade_AD)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Back)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Flag_OpenWindow)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Flag_Buy)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Flag_Set)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Flag_Del)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Color_OpenWindow)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Color_Buy)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Color_Set)
DUSTLINE_METHOD(UIMP_MainMenu, Click_Color_Del)
