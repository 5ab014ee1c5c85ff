/*
 * Fills the avatar grid and the rename form, and carries a rename through to the backend.
 * ResetWindow redraws everything from AllData and PlayerInfo, and runs again after each change, so
 * the widgets hold no state of their own. Both rename buttons clean the typed name with
 * PlayerInfo::CheckUsername and meet in RequestRename, which differs only by price. The name is
 * stored and the money taken in the backend's answer, and isRenaming keeps a second request out
 * until then.
 */
#include "multiplayer/UIMP_Avatars.h"

#include "core/AllData.h"
#include "core/AvatarInfo.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/MPMenuLinks.h"
#include "multiplayer/UIMP_AvatarsItem.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "multiplayer/UI_PlayerInfo.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// The backend's name wins when the account exists and has one; otherwise the locally stored name
// is shown.
std::string DisplayName() {
  PlayfabController* account = PlayfabController::instance;
  return account != nullptr && !account->displayName.empty() ? account->displayName : PlayerInfo::username;
}

}  // namespace

UIMP_Avatars::UIMP_Avatars() { instance = this; }

UIMP_Avatars::~UIMP_Avatars() {
  if (instance.Get() == this) instance = nullptr;
}

void UIMP_Avatars::Describe(FieldVisitor& f) {
  f("priceChangeUsername", priceChangeUsername);
  f("txt_Username", txt_Username);
  f("txt_Change_Username", txt_Change_Username);
  f("txt_Price", txt_Price);
  f("txt_Error", txt_Error);
  f("img_Avatar", img_Avatar);
  f("input_Username", input_Username);
  f("go_WindowChange", go_WindowChange);
  f("go_BtnFree", go_BtnFree);
  f("go_BtnGold", go_BtnGold);
  f("avatars_Parent", avatars_Parent);
  f("itemTemplate", itemTemplate);
}

void UIMP_Avatars::OnEnable() { ResetWindow(); }

void UIMP_Avatars::ResetWindow() {
  // The old items go first, since every call builds the whole grid again.
  MPMenuLinks::DropItems(list_Avatars);
  if (AllData* data = AllData::Instance; data != nullptr && !itemTemplate.empty()) {
    for (const auto& avatar : data->Avatars) {
      if (avatar == nullptr) continue;
      GameObject* made = MPMenuLinks::MakeItem(itemTemplate, avatars_Parent.Get(), avatar->displayName);
      UIMP_AvatarsItem* item = made != nullptr ? made->GetComponent<UIMP_AvatarsItem>() : nullptr;
      if (item == nullptr) {
        if (made != nullptr) Log::Error("UIMP_Avatars: the item template \"{}\" has no UIMP_AvatarsItem", itemTemplate);
        MPMenuLinks::DropItem(made);
        // All avatars share one template, so a failure here would repeat for each of them; the
        // loop stops instead.
        break;
      }
      item->Setup(avatar);
      list_Avatars.emplace_back(item);
    }
  }
  if (auto current = PlayerInfo::GetAvatarCurrent(); current && current->avatarData && img_Avatar)
    img_Avatar->sprite = current->avatarData->icon;
  const std::string name = DisplayName();
  if (txt_Username) txt_Username->text = name;
  if (txt_Change_Username) txt_Change_Username->text = name;
  // Exactly one of the two rename buttons shows, chosen by whether the free rename is still there.
  Show(go_BtnFree, PlayerInfo::isCanChangeUsernameFree);
  Show(go_BtnGold, !PlayerInfo::isCanChangeUsernameFree);
  if (txt_Price) txt_Price->text = std::to_string(priceChangeUsername);
}

// The reference comes from the tapped grid item, and ResetWindow drops those items. Select the
// avatar first and do not use the reference afterwards.
void UIMP_Avatars::ChangeAvatar(const AvatarInfo& avatar) {
  PlayerInfo::SelectAvatar(avatar);
  ResetWindow();
  if (UIMP_MainMenu* menu = UIMP_MainMenu::instance) menu->SetupAvatar();
  if (UI_PlayerInfo* badge = UI_PlayerInfo::instance) badge->Setup();
}

void UIMP_Avatars::Click_ChangeUsername_Free() {
  if (!PlayerInfo::isCanChangeUsernameFree) {
    Log::Warning("UIMP_Avatars: the free rename is used up");
    return;
  }
  const std::string name = PlayerInfo::CheckUsername(input_Username ? input_Username->text : "");
  if (name.empty()) return;
  RequestRename(name, 0);
}

void UIMP_Avatars::Click_ChangeUsername() {
  // Having exactly the price is enough: at 500, a player with 499 is sent to the shop and one with
  // 500 goes on.
  if (ProgressStore::GetInt("money", 0) < priceChangeUsername) {
    Log::Error("Не хватает денег на смену ника!");
    MPMenuLinks::OpenSingleShopCoins();
    ResetWindow();
    return;
  }
  const std::string name = PlayerInfo::CheckUsername(input_Username ? input_Username->text : "");
  if (name.empty()) return;
  // Puts the checked name back in the field, so the player sees what is being sent.
  if (input_Username) input_Username->SetText(name);
  RequestRename(name, priceChangeUsername);
}

void UIMP_Avatars::RequestRename(const std::string& name, int price) {
  // One request at a time: a second tap while the backend decides does nothing.
  if (isRenaming) {
    Log::Debug("UIMP_Avatars: a rename is already on its way");
    return;
  }
  PlayfabController* account = PlayfabController::instance;
  if (account == nullptr) {
    ShowError("mp_name_error");
    return;
  }
  // Set only after the account check, because the early return above has no answer that would
  // clear it.
  isRenaming = true;
  if (txt_Error) txt_Error->gameObject->SetActive(false);
  // The window may be gone when the answer comes. The callback therefore holds a Ref and tests it
  // before touching widgets, while charging and storing the name go ahead without the window.
  Ref<UIMP_Avatars> self = this;
  account->ChangeUserName(name, [self, price](bool ok, const std::string& nameOrError) {
    UIMP_Avatars* window = self.Get();
    // Cleared before the result is looked at, so a refusal also lets the player try again.
    if (window != nullptr) window->isRenaming = false;
    if (!ok) {
      Log::Warning("UIMP_Avatars: the rename was refused: {}", nameOrError);
      // The match is on the exact error text; any other error gets the general message.
      if (window != nullptr) window->ShowError(nameOrError == "Name not available" ? "mp_name_taken" : "mp_name_error");
      return;
    }
    // Paid only once the backend holds the new name.
    if (price > 0) {
      PlayerInfo::SetCurrency(Currency::MoneySingle, false, price);
      if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Dollars(price, "", "upgrade_nick");
    }
    // On success the text is the accepted name. Store it before ResetWindow, whose labels can fall
    // back to PlayerInfo::username.
    PlayerInfo::StoreUsername(nameOrError);
    if (window != nullptr) {
      Show(window->go_WindowChange, false);
      window->ResetWindow();
    }
    if (UI_PlayerInfo* badge = UI_PlayerInfo::instance) badge->Setup();
  });
}

void UIMP_Avatars::ShowError(const std::string& key) {
  if (!txt_Error) return;
  txt_Error->text = Localisation::instance != nullptr ? Localisation::instance->GetText(key) : key;
  txt_Error->gameObject->SetActive(true);
}

DUSTLINE_COMPONENT(UIMP_Avatars)
DUSTLINE_METHOD(UIMP_Avatars, Click_ChangeUsername_Free)
DUSTLINE_METHOD(UIMP_Avatars, Click_ChangeUsername)
