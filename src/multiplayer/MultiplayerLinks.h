#pragma once
// Every call the race code makes into the garage hub and the multiplayer menus,
// in one place. Each one checks that what it needs exists (the hub lives only in
// "menu"; some windows are not built yet) and takes the stated fallback.

#include <string>
#include <vector>

class MultiplayerLinks {
 public:
  // --- the garage hub ---
  static bool HubExists();
  // Spends one multiplayer fuel; false when the player has none. True (logged)
  // while the hub's fuel spending is not built.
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

  // --- the race's cars, bot and screen (logged until they are built) ---
  static void SpawnRaceCar();
  static void AddBot();
  // Both race cars leave the start: released, engines on, race times running.
  static void CarsToGame();
  // The straight-line distances of the own and the opponent's car to the finish; -1 for a missing one.
  static void DistancesToFinish(float& mine, float& theirs);
  static void OpenRaceWindow(const std::string& window);
  static void ViewTimer(int shown);
  static void ViewTimerRespawn(int shown);
  static void ShowDrivers(bool shown);
  static void DisableWaitState();
  // The result's places, rows and rewards.
  static void ShowResult(bool isWin);
  static void ShowTime(const std::string& text, bool mine);
  // A checked event about one race car: a mine, a checkpoint, nitro, a bang, an emoji.
  static void RaceCarEvent(int code, int viewId, const std::string& detail);
  // The car's explosion effect, and the named mine of its lane blown up ("" for none).
  static void Explode(class GameObject* car, const std::string& mine, bool ownLane);
  static void ApplyEnemySetup(const std::string& carRecord);
  // The six texts of a figure's set-up; `mine` for the own side.
  static void SetupDriver(const std::vector<std::string>& texts, bool mine);

  // The name other players see: the backend display name.
  static std::string NickName();
};
