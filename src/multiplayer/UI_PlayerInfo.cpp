/*
 * Fills the menu badge from the backend account and hides the objects listed for removal after
 * login. Start tries this once; a login that finishes later needs another call of Setup.
 */
#include "multiplayer/UI_PlayerInfo.h"

#include "core/PlayerInfo.h"
#include "online/PlayfabController.h"
#include "platform/ui.h"

// Set on construction, so the badge can be found before Start runs; the latest one built wins.
UI_PlayerInfo::UI_PlayerInfo() { instance = this; }

UI_PlayerInfo::~UI_PlayerInfo() {
  // Only the current holder clears instance, so an old badge's end leaves a newer one reachable.
  if (instance.Get() == this) instance = nullptr;
}

void UI_PlayerInfo::Describe(FieldVisitor& f) {
  f("menu_PlayerBtn", menu_PlayerBtn);
  f("menu_PlayerName", menu_PlayerName);
  f("menu_PlayerLevel", menu_PlayerLevel);
  f("menu_PlayerAvatar", menu_PlayerAvatar);
  f("GOs_DisableAfterLogin", GOs_DisableAfterLogin);
}

void UI_PlayerInfo::Start() { Setup(); }

void UI_PlayerInfo::Setup() {
  PlayfabController* account = PlayfabController::instance;
  if (account == nullptr || !account->isLogin) return;
  if (menu_PlayerBtn) menu_PlayerBtn->SetActive(true);
  if (menu_PlayerName) menu_PlayerName->text = account->displayName;
  // The level label is blanked, not filled.
  if (menu_PlayerLevel) menu_PlayerLevel->text.clear();
  // Without an avatar in the profile the badge keeps the image it has.
  if (auto avatar = PlayerInfo::GetAvatarCurrent(); avatar && avatar->avatarData && menu_PlayerAvatar)
    menu_PlayerAvatar->sprite = avatar->avatarData->icon;
  for (const Ref<GameObject>& object : GOs_DisableAfterLogin)
    if (object) object->SetActive(false);
}

DUSTLINE_COMPONENT(UI_PlayerInfo)
DUSTLINE_METHOD(UI_PlayerInfo, Setup)
