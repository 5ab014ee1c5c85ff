#pragma once
// Brings the player into a two-player room of the rooms relay and loads the
// race map the room names: connect with the game version, wait 2 s in the
// lobby, join the friend code's room or any open one (creating one when none
// is free), spend one multiplayer fuel when entered from the garage, and hand
// over to the race controller. Sits on the race controller's persistent object.

#include "platform/engine.h"
#include "platform/rooms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MP_Controller;

class MP_Connect : public Component, public RoomsListener {
 public:
  Ref<MP_Controller> mp_controller;
  std::string version = "1";  // clients of different versions never meet
  std::string map = "-";      // map of the current or last room; "-" matches no room
  std::vector<std::string> maps;  // the maps a new room may get
  bool isTimerJoin = false;
  float timerJoin = 0;
  bool isJoinedRoom = false;  // the 3 s guard against spending fuel twice
  float timerJoinedRoom = 0;

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Connects, or joins at once when already in the lobby.
  void StartMP();
  // The options of a room this client creates, with `map` drawn from `maps`.
  // Friend rooms are hidden, so a random joiner never takes the friend's seat.
  // None (logged, disconnect alert) when `maps` is empty.
  std::optional<RoomOptions> SetRoomOptions(bool friendRoom = false);
  void JoinRandRoom();
  // `size` letters, each upper or lower case on a coin toss, then uniform over the 26.
  static std::string RandomString(int size, std::optional<uint32_t> seed = std::nullopt);
  // The frame step of both timers.
  void Tick(float deltaTime);

  // --- rooms callbacks ---
  void OnConnectedToMaster() override;
  void OnConnectionFailed(const std::string& cause) override;
  void OnJoinedLobby() override;
  void OnJoinRoomFailed(int code, const std::string& message) override;
  void OnJoinRandomFailed(int code, const std::string& message) override;
  void OnCreateRoomFailed(int code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnDisconnected(const std::string& cause) override;
  void OnMasterClientSwitched(const RoomPlayer& newMaster) override;

 private:
  void JoinFriendRoom(const std::string& code);
  void LeaveAndDisconnect();
  void SetFriend(bool isFriend);
  Rooms* registered = nullptr;  // the rooms service this listens to
};
