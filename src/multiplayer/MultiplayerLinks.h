#pragma once
// Every call the race code makes into the garage hub and the multiplayer menus,
// in one place. Each one checks that what it needs exists (the hub lives only in
// "menu", the race screen only in a race map) and takes the stated fallback.

#include <string>

class MultiplayerLinks {
 public:
  // --- the garage hub ---
  static bool HubExists();
  // Spends one multiplayer fuel; false when the player has none. True without the hub.
  static bool ConsumeMultiplayerFuel();
  // The hub's connecting alert gives way to its disconnect alert.
  static void ViewDisconnect();

  // --- the room-choice panel ---
  // The friend code typed in the panel, blanks trimmed; "" without the panel.
  static std::string FriendCode();
  // Hides the panel's connecting view and shows its room-full view.
  static void ShowRoomFull();

  // --- the race screen ---
  // The race screen's disconnect alert, unless that screen is loading "menu".
  static void ShowRaceDisconnectAlert();

  // The name other players see: the backend display name.
  static std::string NickName();
};
