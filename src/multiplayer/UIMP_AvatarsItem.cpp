/*
 * Ties one avatar definition to the player's record of it and passes taps to the avatar window.
 */
#include "multiplayer/UIMP_AvatarsItem.h"

#include "core/AvatarInfo.h"
#include "core/PlayerInfo.h"
#include "multiplayer/UIMP_Avatars.h"
#include "platform/ui.h"

void UIMP_AvatarsItem::Describe(FieldVisitor& f) {
  f("img_Avatar", img_Avatar);
  f("go_Lock", go_Lock);
}

void UIMP_AvatarsItem::Setup(const std::shared_ptr<AvatarData>& avatar) {
  avatarData = avatar;
  // The lookup is by display name; a null result means not owned, which drives both the lock and
  // Click.
  avatarInfo = avatar ? PlayerInfo::GetAvatar(avatar->displayName) : nullptr;
  if (go_Lock) go_Lock->SetActive(avatarInfo == nullptr);
  if (img_Avatar && avatar) img_Avatar->sprite = avatar->icon;
}

void UIMP_AvatarsItem::Click() {
  // A locked avatar does nothing.
  if (avatarInfo == nullptr) return;
  if (UIMP_Avatars* window = UIMP_Avatars::instance) window->ChangeAvatar(*avatarInfo);
}

DUSTLINE_COMPONENT(UIMP_AvatarsItem)
DUSTLINE_METHOD(UIMP_AvatarsItem, Click)
