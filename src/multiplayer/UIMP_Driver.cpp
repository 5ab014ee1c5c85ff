/*
 * Runs a list window for drivers, animations or emojis, chosen by two flags, and also serves as
 * the figure holder the main menu drives through SetDriver. ResetWindow rebuilds the items from
 * the catalogue and clicks the one marked as selected; Click then sets the buttons, prices and
 * preview. Buying, selecting and taking off act on btnDriver, the item clicked last, change
 * PlayerInfo or the entry's record, rebuild the list and click the same entry again by name. Each
 * component owns its own go_Driver figure, while the static instance is shared and points to the
 * component enabled last.
 */
#include "multiplayer/UIMP_Driver.h"

#include "core/AllData.h"
#include "core/AnimationInfo.h"
#include "core/DriverInfo.h"
#include "core/EmojiInfo.h"
#include "core/PlayerInfo.h"
#include "multiplayer/MPMenuLinks.h"
#include "multiplayer/UIMP_DriverItem.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// Falls back to 0 when no animation is selected or its record has no definition.
int SelectedAnimationId() {
  auto animation = PlayerInfo::GetAnimationCurrent();
  return animation && animation->animationData ? animation->animationData->AnimationID : 0;
}

// Gives an empty name when no driver is selected; SpawnDriver passes it on to SpawnFigure
// unchanged.
std::string SelectedDriverTemplate() {
  auto driver = PlayerInfo::GetDriverCurrent();
  return driver && driver->driverData ? driver->driverData->template_ : "";
}

}  // namespace

UIMP_Driver::~UIMP_Driver() {
  // Another window may have taken over instance since this one was enabled, so it is cleared only
  // while it still points here.
  if (instance.Get() == this) instance = nullptr;
}

void UIMP_Driver::Describe(FieldVisitor& f) {
  f("isAnimations", isAnimations);
  f("isEmojis", isEmojis);
  f("tr_Respawn", tr_Respawn);
  f("cam_Car", cam_Car);
  f("cam_Driver", cam_Driver);
  f("drivers_Parent", drivers_Parent);
  f("itemTemplate", itemTemplate);
  f("txt_ChangeEngine", txt_ChangeEngine);
  f("txt_ChangeSpeed", txt_ChangeSpeed);
  f("txt_ChangeNitro", txt_ChangeNitro);
  f("txt_ChangeReward", txt_ChangeReward);
  f("btn_Buy_Gold", btn_Buy_Gold);
  f("btn_Buy_Money", btn_Buy_Money);
  f("btn_Select", btn_Select);
  f("btn_Delete", btn_Delete);
  f("txt_PriceGold", txt_PriceGold);
  f("txt_PriceMoney", txt_PriceMoney);
  f("img_Emojis", img_Emojis);
}

UIMP_Driver::Kind UIMP_Driver::kind() const {
  // Both flags set act as an animations window.
  if (isAnimations) return Kind::Animations;
  return isEmojis ? Kind::Emojis : Kind::Drivers;
}

void UIMP_Driver::OnEnable() {
  instance = this;
  // The player window's figure belongs to another UIMP_Driver and would otherwise stay beside the
  // one spawned here. SetDriver(false) also turns that component's car camera on, so it has to
  // come before the camera calls at the end of this method, which then have the last word on any
  // camera both share.
  if (kind() == Kind::Drivers) {
    UIMP_MainMenu* menu = UIMP_MainMenu::instance;
    if (menu != nullptr && menu->driverController && menu->driverController.Get() != this)
      menu->driverController->SetDriver(false);
  }
  ResetWindow();
  Show(cam_Car, false);
  Show(cam_Driver, true);
}

void UIMP_Driver::OnDisable() {
  // The reverse of OnEnable. UIMP_MainMenu::Click_Back counts on this happening when it hides a
  // window, and calls SetDriver(true) afterwards to bring back the player window's cameras and
  // figure.
  Show(cam_Car, true);
  Show(cam_Driver, false);
  RemoveFigure();
}

void UIMP_Driver::RemoveFigure() {
  // The reference is cleared along with the object, so a repeated call finds nothing to destroy.
  if (go_Driver) Object::Destroy(go_Driver.Get());
  go_Driver = nullptr;
}

void UIMP_Driver::SpawnDriver(const std::string& driverTemplate, int animationId) {
  // The old figure goes first, so tapping through the list never leaves two figures of one window
  // at tr_Respawn.
  RemoveFigure();
  go_Driver = MPMenuLinks::SpawnFigure(driverTemplate, tr_Respawn.Get(), animationId);
}

void UIMP_Driver::SetDriver(bool isSet) {
  Show(cam_Car, !isSet);
  Show(cam_Driver, isSet);
  // Runs for both values: with isSet false this is the whole job, with true the removal inside
  // SpawnDriver finds nothing left.
  RemoveFigure();
  if (isSet) SpawnDriver(SelectedDriverTemplate(), SelectedAnimationId());
}

void UIMP_Driver::SetupDriversList() {
  // The old items are dropped before the checks, so a missing catalogue or an empty template name
  // leaves an empty list and not a stale one.
  MPMenuLinks::DropItems(list_Drivers);
  AllData* data = AllData::Instance;
  if (data == nullptr || itemTemplate.empty()) return;
  // Makes one item under drivers_Parent and lists it. Returns null when nothing was made or the
  // object lacks the component; in the second case the object is dropped, because an unlisted one
  // would escape the next DropItems.
  const auto add = [this](const std::string& name) -> UIMP_DriverItem* {
    GameObject* made = MPMenuLinks::MakeItem(itemTemplate, drivers_Parent.Get(), name);
    UIMP_DriverItem* item = made != nullptr ? made->GetComponent<UIMP_DriverItem>() : nullptr;
    if (made != nullptr && item == nullptr) {
      Log::Error("UIMP_Driver: the item template \"{}\" has no UIMP_DriverItem", itemTemplate);
      MPMenuLinks::DropItem(made);
    }
    if (item != nullptr) list_Drivers.emplace_back(item);
    return item;
  };
  switch (kind()) {
    case Kind::Drivers:
      for (const auto& d : data->Drivers) {
        // A null catalogue entry is skipped without making an item. Fill comes after both the
        // definition and the record are set, since it reads the lock and the selected mark from
        // them.
        if (UIMP_DriverItem* item = d ? add(d->displayName) : nullptr) {
          item->driverData = d;
          item->driverInfo = PlayerInfo::GetDriver(d->displayName);
          item->Fill();
        }
      }
      break;
    case Kind::Animations:
      for (const auto& d : data->Animations) {
        if (UIMP_DriverItem* item = d ? add(d->displayName) : nullptr) {
          item->animationData = d;
          item->animationInfo = PlayerInfo::GetAnimation(d->displayName);
          item->Fill();
        }
      }
      break;
    case Kind::Emojis:
      for (const auto& d : data->Emojis) {
        if (UIMP_DriverItem* item = d ? add(d->displayName) : nullptr) {
          item->emojiData = d;
          item->emojiInfo = PlayerInfo::GetEmoji(d->displayName);
          item->Fill();
        }
      }
      break;
  }
}

void UIMP_Driver::ResetWindow() {
  // Fill has set go_Selected on the new items by the time the loop reads it, so the list must be
  // built first. An item without a go_Selected object is not clicked here.
  SetupDriversList();
  RemoveFigure();
  // Clicking the entry that is selected now shows it, also after a buy, select or removal.
  std::vector<Ref<UIMP_DriverItem>> items = list_Drivers;
  for (const Ref<UIMP_DriverItem>& item : items)
    if (item && item->go_Selected && item->go_Selected->ActiveSelf()) Click(item.Get());
}

void UIMP_Driver::SetupChangeText(Text& text, float value, const std::string& unit) {
  text.text.clear();
  if (value > 0) {
    text.color = Color::Green();
    text.text = "+";
  } else if (value < 0) {
    text.color = Color::Red();
  } else {
    text.color = Color::Gray();
  }
  // A negative number brings its own minus sign, so only the positive case adds one: 2.5 with "
  // RPM" reads "+2.5 RPM", and -2.5 reads "-2.5 RPM".
  text.text += fmt::format("{}", value) + unit;
}

// Previews an entry without changing what the player owns or has selected. An entry not owned
// offers each currency priced above 0, so gold 50 and money 0 shows the gold button alone; an
// owned one offers either select or delete.
void UIMP_Driver::Click(UIMP_DriverItem* item) {
  if (item == nullptr) return;
  btnDriver = item;
  const bool owned = item->IsOwned(), selected = item->IsSelected();
  Show(btn_Buy_Gold, !owned && item->PriceGold() > 0);
  Show(btn_Buy_Money, !owned && item->PriceMoney() > 0);
  Show(btn_Select, owned && !selected);
  Show(btn_Delete, owned && selected);
  if (txt_PriceGold) txt_PriceGold->text = std::to_string(item->PriceGold());
  if (txt_PriceMoney) txt_PriceMoney->text = std::to_string(item->PriceMoney());
  // Bonuses exist for drivers only. change_Reward is a fraction: 0.125 becomes 12.5 and is shown
  // as 12, while 0.375 becomes 37.5 and is shown as 38.
  if (kind() == Kind::Drivers && item->driverData) {
    const DriverData& d = *item->driverData;
    if (txt_ChangeEngine) SetupChangeText(*txt_ChangeEngine, d.change_Engine, " RPM");
    if (txt_ChangeSpeed) SetupChangeText(*txt_ChangeSpeed, d.change_Speed, " км/ч");
    if (txt_ChangeNitro) SetupChangeText(*txt_ChangeNitro, d.change_Nitro, " сек");
    // The reward share as a whole percent, a half going to the even neighbour.
    if (txt_ChangeReward)
      SetupChangeText(*txt_ChangeReward, static_cast<float>(std::nearbyint(d.change_Reward * 100.0f)), "%");
  }
  // The clicked mark is matched by name over the whole list, which also takes it off the item
  // clicked before.
  const std::string name = item->Name();
  for (const Ref<UIMP_DriverItem>& other : list_Drivers)
    if (other && other->go_SelectedBtn) other->go_SelectedBtn->SetActive(other->Name() == name);
  // The preview joins the clicked entry with the current choice of the other kind: a clicked
  // animation plays on the selected driver, and a clicked driver plays the selected animation.
  // Emojis show pictures and no figure.
  switch (kind()) {
    case Kind::Animations:
      SpawnDriver(SelectedDriverTemplate(), item->animationData ? item->animationData->AnimationID : 0);
      break;
    case Kind::Drivers:
      SpawnDriver(item->driverData ? item->driverData->template_ : "", SelectedAnimationId());
      break;
    case Kind::Emojis: {
      RemoveFigure();
      // The conditional yields a temporary vector, a copy in the first case, which the const
      // reference keeps alive until the end of this block.
      const auto& images = item->emojiData ? item->emojiData->emojis : std::vector<std::string>{};
      // Bounded by the shorter of the two lists, so neither surplus pictures nor surplus slots are
      // read out of range.
      for (size_t i = 0; i < img_Emojis.size() && i < images.size(); ++i)
        if (img_Emojis[i]) img_Emojis[i]->sprite = images[i];
      break;
    }
  }
}

void UIMP_Driver::Click_Buy(bool isGold) {
  UIMP_DriverItem* item = btnDriver.Get();
  if (item == nullptr) {
    Log::Error("UIMP_Driver: nothing clicked to buy");
    return;
  }
  const int price = isGold ? item->PriceGold() : item->PriceMoney();
  // A price of 0 or less is not for sale in that currency, and an owned entry is not sold twice.
  if (price <= 0 || item->IsOwned()) {
    Log::Warning("UIMP_Driver: {} is not sold for {}", item->Name(), isGold ? "gold" : "money");
    return;
  }
  // A balance equal to the price is enough. With too little nothing is charged and nothing is
  // logged.
  if ((isGold ? PlayerInfo::gold : PlayerInfo::money) >= price) BuyDriver(isGold);
}

// Charges and grants without checking the balance or ownership again; Click_Buy has done both
// before calling it.
void UIMP_Driver::BuyDriver(bool isGold) {
  UIMP_DriverItem* item = btnDriver.Get();
  if (item == nullptr) return;
  const int price = isGold ? item->PriceGold() : item->PriceMoney();
  PlayerInfo::SetCurrency(isGold ? Currency::Gold : Currency::Money, false, price);
  const char* reason = kind() == Kind::Drivers ? "upgrade_driver"
                       : kind() == Kind::Animations ? "upgrade_animation"
                                                    : "upgrade_emoji";
  if (AnalyticEvents* analytics = AnalyticEvents::instance) {
    if (isGold) analytics->Gold(price, "", reason);
    else analytics->Dollars(price, "", reason);
  }
  // Copied before ResetWindow, which drops the item this pointer leads to. One definition is set
  // per item, so one of the three Add calls below runs.
  const std::string name = item->Name();
  if (item->driverData) PlayerInfo::AddDriver(item->driverData, true);
  if (item->animationData) PlayerInfo::AddAnimation(item->animationData, true);
  if (item->emojiData) PlayerInfo::AddEmoji(item->emojiData, true);
  ResetWindow();
  // The list was rebuilt: the bought entry's new item is the one to show.
  for (const Ref<UIMP_DriverItem>& other : list_Drivers)
    if (other && other->Name() == name) Click(other.Get());
  // Saved last, when both the spend and the new entry are in PlayerInfo.
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void UIMP_Driver::Click_Select() {
  UIMP_DriverItem* item = btnDriver.Get();
  if (item == nullptr || !item->IsOwned()) {
    Log::Error("UIMP_Driver: nothing owned clicked to select");
    return;
  }
  // The name outlives the item: ResetWindow replaces the whole list, and the loop after it finds
  // the successor by this name.
  const std::string name = item->Name();
  if (item->driverInfo) PlayerInfo::SelectDriver(*item->driverInfo);
  if (item->animationInfo) PlayerInfo::SelectAnimation(*item->animationInfo);
  if (item->emojiInfo) PlayerInfo::SelectEmoji(*item->emojiInfo);
  ResetWindow();
  for (const Ref<UIMP_DriverItem>& other : list_Drivers)
    if (other && other->Name() == name) Click(other.Get());
}

void UIMP_Driver::Click_Delete() {
  UIMP_DriverItem* item = btnDriver.Get();
  if (item == nullptr || !item->IsOwned()) {
    Log::Warning("UIMP_Driver: nothing shown to take off");
    return;
  }
  const std::string name = item->Name();
  // Ownership stays; the first owned entry is put on (so the first cannot be taken off).
  if (item->driverInfo) item->driverInfo->DeleteDriver(true, true);
  if (item->animationInfo) item->animationInfo->DeleteAnimation(true, true);
  if (item->emojiInfo) item->emojiInfo->DeleteEmoji(true, true);
  ResetWindow();
  // ResetWindow has just clicked the entry that took over; this second click brings the one taken
  // off back on show, now with its select button if another entry is worn.
  for (const Ref<UIMP_DriverItem>& other : list_Drivers)
    if (other && other->Name() == name) Click(other.Get());
}

DUSTLINE_COMPONENT(UIMP_Driver)
DUSTLINE_METHOD(UIMP_Driver, SetDriver)
DUSTLINE_METHOD(UIMP_Driver, Click_Buy)
DUSTLINE_METHOD(UIMP_Driver, Click_Select)
DUSTLINE_METHOD(UIMP_Driver, Click_Delete)
