/*
 * Builds the record of an owned emoji set and passes selecting and taking off to the list
 * operations for EmojiFamily.
 */
#include "core/EmojiInfo.h"

#include "core/CollectibleList.h"

EmojiInfo::EmojiInfo(std::shared_ptr<EmojiData> definition, int state_) : state(state_), emojiData(std::move(definition)) {
  // Without a definition the name stays empty, so state 0 gives ",0".
  if (emojiData) emojiName = emojiData->displayName;
}

std::string EmojiInfo::GetInfoAsString() const { return emojiName + "," + std::to_string(state); }

void EmojiInfo::DeleteEmoji(bool isNeedSelectFirst, bool isNeedSave) {
  CollectibleList<EmojiFamily>::TakeOff(*this, isNeedSelectFirst, isNeedSave);
}

void EmojiInfo::SelectEmoji(bool isNeedSave) { CollectibleList<EmojiFamily>::PutOn(*this, isNeedSave); }
