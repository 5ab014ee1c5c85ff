/*
 * Joins an avatar definition to the player's state number and passes selecting and deleting to
 * CollectibleList.
 */
#include "core/AvatarInfo.h"

#include "core/CollectibleList.h"

AvatarInfo::AvatarInfo(std::shared_ptr<AvatarData> definition, int state_) : state(state_), avatarData(std::move(definition)) {
  // Without a definition the name stays empty, so state 1 is written as ",1".
  if (avatarData) avatarName = avatarData->displayName;
}

std::string AvatarInfo::GetInfoAsString() const { return avatarName + "," + std::to_string(state); }

void AvatarInfo::DeleteAvatar(bool isNeedSelectFirst, bool isNeedSave) {
  CollectibleList<AvatarFamily>::TakeOff(*this, isNeedSelectFirst, isNeedSave);
}

void AvatarInfo::SelectAvatar(bool isNeedSave) { CollectibleList<AvatarFamily>::PutOn(*this, isNeedSave); }
