/*
 * Carries the player from no connection to a loaded race map, as a chain of rooms callbacks rather
 * than one call. StartMP connects, or joins when the client already stands in the lobby;
 * OnJoinedLobby arms a timer, and Tick then picks the friend room or a random one. A failed random
 * join falls through to creating a room, and OnJoinedRoom checks the map, charges fuel and loads
 * the scene. The shared state is `map`: SetRoomOptions draws it for a new room, OnJoinedRoom
 * replaces it with the room's own, and the race controller compares scene names with it.
 */
#include "multiplayer/MP_Connect.h"

#include "multiplayer/MP_Controller.h"
#include "multiplayer/MultiplayerLinks.h"
#include "platform/log.h"

#include <algorithm>
#include <random>

void MP_Connect::Describe(FieldVisitor& f) {
  f("mp_controller", mp_controller);
  f("version", version);
  f("map", map);
  f("maps", maps);
}

// Keeps the very service it registered with, because OnDestroy must unregister from that one and
// not from whichever is installed by then.
void MP_Connect::Start() {
  registered = &Rooms::Get();
  registered->AddCallbackTarget(this);
}

void MP_Connect::OnDestroy() {
  // The service may have been replaced (tests) or be gone (shutdown).
  if (registered && Rooms::IsInstalled() && &Rooms::Get() == registered) registered->RemoveCallbackTarget(this);
  registered = nullptr;
}

void MP_Connect::Update() { Tick(Time::deltaTime); }

// The limit set here holds only until the map scene loads; the race controller then works it out
// again from isFriend.
void MP_Connect::SetFriend(bool isFriend) {
  if (!mp_controller) return;
  mp_controller->isFriend = isFriend;
  mp_controller->timerSpawnBot_max = isFriend ? 600 : 30;
}

void MP_Connect::StartMP() {
  Rooms& rooms = Rooms::Get();
  // A client that is connected but not yet in the lobby just waits here; only one with no
  // connection at all starts to connect.
  if (!rooms.IsConnectedAndReady() || !rooms.InLobby()) {
    // The rest follows from the joined-lobby callback and the join timer.
    if (!rooms.IsConnected()) rooms.ConnectUsingSettings({MultiplayerLinks::NickName(), {}}, version);
    return;
  }
  const std::string code = MultiplayerLinks::FriendCode();
  if (!code.empty()) return JoinFriendRoom(code);
  SetFriend(false);
  // With `map` still "-" nothing matches and the failure creates a room.
  rooms.JoinRandomRoom({{"m", map}}, 2);
}

void MP_Connect::JoinFriendRoom(const std::string& code) {
  SetFriend(true);
  // The draw in SetRoomOptions changes `map` even when the friend's room already exists;
  // OnJoinedRoom then puts the room's own map in its place.
  if (auto options = SetRoomOptions(true)) Rooms::Get().JoinOrCreateRoom(code, *options);
}

void MP_Connect::JoinRandRoom() { Rooms::Get().JoinRandomRoom(); }

void MP_Connect::Tick(float deltaTime) {
  if (isTimerJoin) {
    if (timerJoin > 0) {
      timerJoin -= deltaTime;
    } else {
      isTimerJoin = false;
      const std::string code = MultiplayerLinks::FriendCode();
      if (!code.empty()) {
        JoinFriendRoom(code);
      } else {
        SetFriend(false);
        JoinRandRoom();
      }
    }
  }
  if (isJoinedRoom) {
    if (timerJoinedRoom > 0) {
      timerJoinedRoom -= deltaTime;
    } else {
      // Within the 3 s a repeated OnJoinedRoom goes through without paying; from here on a new one
      // costs fuel again.
      isJoinedRoom = false;
      timerJoinedRoom = 3;
    }
  }
}

std::optional<RoomOptions> MP_Connect::SetRoomOptions(bool friendRoom) {
  if (maps.empty()) {
    Log::Error("MP_Connect: no race maps are listed; no room is made");
    MultiplayerLinks::ViewDisconnect();
    return std::nullopt;
  }
  const int last = int(maps.size()) - 1;
  // With three maps `last` is 2 and the draw is Range(0, 3); the clamp keeps the index at 2 should
  // the upper bound itself come back.
  const int index = std::clamp(Random::Range(0, last + 1), 0, last);
  map = maps[size_t(index)];
  RoomOptions options;
  options.maxPlayers = 2;
  options.customProperties = {{"m", map}};
  options.lobbyProperties = {"m"};
  options.isVisible = !friendRoom;
  options.isOpen = true;
  return options;
}

std::string MP_Connect::RandomString(int size, std::optional<uint32_t> seed) {
  std::mt19937 random(seed ? *seed : std::random_device{}());
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);  // [0, 1)
  std::string out;
  for (int i = 0; i < size; ++i) {
    // 65 is 'A' and 97 is 'a'. A draw of 0.5 gives 13, so 'N' or 'n'; the min guards against a
    // product that rounds up to 26.
    const int base = coin(random) == 0 ? 65 : 97;
    out.push_back(char(base + std::min(25, int(26 * unit(random)))));
  }
  return out;
}

void MP_Connect::LeaveAndDisconnect() {
  Rooms& rooms = Rooms::Get();
  rooms.LeaveRoom();
  rooms.Disconnect();
}

void MP_Connect::OnConnectedToMaster() { Log::Debug("MP_Connect: connected to the relay"); }

void MP_Connect::OnConnectionFailed(const std::string& cause) {
  Log::Info("MP_Connect: connection failed: {}", cause);
  if (MultiplayerLinks::HubExists()) MultiplayerLinks::ViewDisconnect();
}

void MP_Connect::OnJoinedLobby() {
  isTimerJoin = true;
  timerJoin = 2;
  // Each client loads the map itself.
  Rooms::Get().SetAutomaticallySyncScene(false);
}

void MP_Connect::OnJoinRoomFailed(int code, const std::string& message) {
  Log::Info("MP_Connect: joining the named room failed ({}): {}", code, message);
  MultiplayerLinks::ShowRoomFull();
}

void MP_Connect::OnJoinRandomFailed(int, const std::string&) {
  if (auto options = SetRoomOptions(false)) Rooms::Get().CreateRoom(RandomString(10), *options);
}

void MP_Connect::OnCreateRoomFailed(int code, const std::string& message) {
  Log::Warning("MP_Connect: a new room could not be made ({}): {}", code, message);
  MultiplayerLinks::ViewDisconnect();
}

void MP_Connect::OnJoinedRoom() {
  Rooms& rooms = Rooms::Get();
  const RoomState* room = rooms.CurrentRoom();
  if (!room) return;
  // The room's creator names the map: only one of ours is loaded, and before any fuel is spent.
  auto m = room->customProperties.find("m");
  if (m == room->customProperties.end() || std::find(maps.begin(), maps.end(), m->second) == maps.end()) {
    Log::Error("MP_Connect: room '{}' names map '{}', which is not a race map; leaving", room->name,
               m == room->customProperties.end() ? "" : m->second);
    LeaveAndDisconnect();
    MultiplayerLinks::ViewDisconnect();
    return;
  }
  const std::string roomMap = m->second;
  // Outside the garage flow no fuel is taken. When the payment fails, the room is left before the
  // map is loaded.
  if (MultiplayerLinks::HubExists() && !isJoinedRoom) {
    if (!MultiplayerLinks::ConsumeMultiplayerFuel()) {
      LeaveAndDisconnect();
      return;
    }
    timerJoinedRoom = 3;
    isJoinedRoom = true;
  }
  map = roomMap;
  // Loading another scene ends in the controller's OnSceneLoaded. When the map is already active
  // no load event would follow, so the controller is called directly below.
  if (SceneManager::GetActiveScene().name != map) {
    if (!SceneManager::LoadScene(map)) {
      LeaveAndDisconnect();
      MultiplayerLinks::ViewDisconnect();
    }
    return;  // the race controller's scene hook continues
  }
  if (mp_controller) mp_controller->OnConnectedAndReady();
}

void MP_Connect::OnLeftRoom() { Log::Debug("MP_Connect: left the room"); }

void MP_Connect::OnDisconnected(const std::string& cause) {
  Log::Debug("MP_Connect: disconnected: {}", cause);
  MultiplayerLinks::ShowRaceDisconnectAlert();
}

void MP_Connect::OnMasterClientSwitched(const RoomPlayer& newMaster) {
  Log::Debug("MP_Connect: actor {} is the master now", newMaster.actorNumber);
}

DUSTLINE_COMPONENT(MP_Connect)
