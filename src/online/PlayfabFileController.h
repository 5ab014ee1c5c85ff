#pragma once
// Answers about another player's backend data (the league rival): their
// multiplayer profile ("mp") gives the avatar shown for them; a rival without
// one is shown with a random avatar of the catalogue.

#include "platform/backend.h"

class PlayfabFileController {
 public:
  PlayfabFileController() = delete;

  // The rival's combined info arrived; no "mp" or an empty one gives a random avatar.
  static void getPlayerCombinedInfoResult(const CombinedInfo& info);
  // The rival's user data arrived.
  static void getUserDataResult(const UserDataMap& data);
};
