#pragma once
// The player's record of one owned emoji set: its name, whether it is the one in use
// (state 1) or only owned (state 0), and its definition. One item of the stored
// "Emojis" list; the list operations are on PlayerInfo.

#include "core/EmojiData.h"

#include <memory>
#include <string>

class EmojiInfo {
 public:
  std::string emojiName;
  int state = 0;  // 1 = selected, 0 = owned only
  std::shared_ptr<EmojiData> emojiData;

  // Takes the name from the definition.
  EmojiInfo(std::shared_ptr<EmojiData> definition, int state);

  std::string GetInfoAsString() const;  // name,state
  bool IsSelected() const { return state == 1; }
  // Takes it off; with isNeedSelectFirst the list's first item is put on (and
  // stored), so taking off the first item leaves it on.
  void DeleteEmoji(bool isNeedSelectFirst, bool isNeedSave);
  // Puts it on without touching the other items.
  void SelectEmoji(bool isNeedSave);
};
