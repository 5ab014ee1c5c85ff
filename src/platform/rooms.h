#pragma once
// The realtime rooms service the online race runs on: connect with a game
// version, a lobby, random and named rooms with options and lobby-listed
// properties, actor numbers and a master client, networked objects with a
// per-object serialize stream, reliable custom events that also reach their
// sender, and listeners for every connection and room change.
//
// Every listener call and every change of what the getters read happens on
// the main thread, in the frame loop (MainThread::Pump): the getters always
// agree with the callbacks already delivered.

#include "platform/math.h"
#include "platform/rooms/RoomsProtocol.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using RoomProperties = rooms::Properties;
using NetValue = rooms::NetValue;

struct RoomsSettings {
  std::string nickName;
  RoomProperties playerProperties;  // what others read of this player
};

struct RoomOptions {
  int maxPlayers = 2;  // 1..16
  RoomProperties customProperties;
  std::vector<std::string> lobbyProperties;  // keys of customProperties the lobby lists and filters on
  bool isVisible = true;
  bool isOpen = true;
};

// A room as the lobby lists it.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  RoomProperties properties;  // the lobby-listed ones only
};

struct RoomPlayer {
  int actorNumber = 0;
  std::string nickName;
  RoomProperties customProperties;
  bool isLocal = false;
  bool isMasterClient = false;
};

// The room this client is in.
struct RoomState {
  std::string name;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  RoomProperties customProperties;
  std::vector<std::string> lobbyProperties;
  int masterActor = 0;
  std::vector<RoomPlayer> players;  // by actor number
  int PlayerCount() const { return int(players.size()); }
};

// A custom event's content: one text, or a list of texts.
struct EventContent {
  bool isList = false;
  std::vector<std::string> texts;
  static EventContent Text(std::string text) { return {false, {std::move(text)}}; }
  static EventContent List(std::vector<std::string> texts) { return {true, std::move(texts)}; }
};

// What a view's owner writes each send tick, and what the others read back,
// value by value in the same order.
class SerializeStream {
 public:
  explicit SerializeStream(bool writing, std::vector<NetValue> values = {})
      : writing(writing), values(std::move(values)) {}
  bool IsWriting() const { return writing; }
  bool IsReading() const { return !writing; }
  void SendNext(NetValue value) { values.push_back(std::move(value)); }
  // The next value if it has type T; none (and the stream spent) otherwise.
  template <typename T>
  std::optional<T> ReceiveNext() {
    if (next >= values.size()) return std::nullopt;
    const T* v = std::get_if<T>(&values[next]);
    if (!v) {
      next = values.size();
      return std::nullopt;
    }
    ++next;
    return *v;
  }
  size_t Count() const { return values.size(); }
  const std::vector<NetValue>& Values() const { return values; }

 private:
  bool writing;
  std::vector<NetValue> values;
  size_t next = 0;
};

// A networked object: made by its owner, copied on every other client of the room.
class NetworkView {
 public:
  NetworkView(int viewId, int ownerActor, bool isMine, std::string templateName, Vector3 position, Quaternion rotation)
      : viewId(viewId), ownerActor(ownerActor), isMine(isMine), templateName(std::move(templateName)),
        position(position), rotation(rotation) {}
  int ViewID() const { return viewId; }
  int OwnerActorNumber() const { return ownerActor; }
  bool IsMine() const { return isMine; }
  const std::string& TemplateName() const { return templateName; }
  Vector3 Position() const { return position; }  // where it was made
  Quaternion Rotation() const { return rotation; }

  // The owner writes at the send rate; the others read each message that is
  // newer than the last they applied.
  std::function<void(SerializeStream&)> onSerialize;
  uint32_t lastSequence = 0;  // of the last applied (others) or sent (owner) message

 private:
  int viewId;
  int ownerActor;
  bool isMine;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
};

// Callbacks of the rooms service; override what you need. A listener removed
// during a callback gets no further calls, also not later ones of the same dispatch.
class RoomsListener {
 public:
  virtual ~RoomsListener() = default;
  virtual void OnConnected() {}
  // Connected and greeted by the relay: ready to join.
  virtual void OnConnectedToMaster() {}
  virtual void OnConnectionFailed(const std::string& /*cause*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
  virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
  virtual void OnRoomPropertiesUpdate(const RoomProperties& /*changed*/) {}
  virtual void OnDisconnected(const std::string& /*cause*/) {}
  virtual void OnEvent(int /*code*/, const EventContent& /*content*/, int /*senderActor*/) {}
  // Another client's object appeared in the room (on joining: every one already there).
  virtual void OnViewInstantiated(NetworkView& /*view*/) {}
  // A view left the room: its owner destroyed it or left.
  virtual void OnViewDestroyed(NetworkView& /*view*/) {}
};

class Rooms {
 public:
  virtual ~Rooms() = default;

  // --- connection ---
  // Connects to the relay; clients of different game versions never meet.
  // False when already connected or connecting.
  virtual bool ConnectUsingSettings(const RoomsSettings& settings, const std::string& gameVersion) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  virtual bool IsConnectedAndReady() const = 0;
  virtual bool InLobby() const = 0;
  virtual bool InRoom() const = 0;
  // Whether the master's scene changes follow to the others. Each client
  // loads its race map itself, so this is a switch the relay never acts on.
  virtual void SetAutomaticallySyncScene(bool on) = 0;
  virtual bool AutomaticallySyncScene() const = 0;
  virtual std::vector<RoomInfo> RoomList() const = 0;

  // --- rooms (answers come back as listener calls) ---
  virtual bool CreateRoom(const std::string& name, const RoomOptions& options) = 0;
  virtual bool JoinRoom(const std::string& name) = 0;
  virtual bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;
  virtual bool JoinRandomRoom() = 0;
  // Only visible, open rooms whose lobby properties hold every filter entry;
  // maxPlayers 0 takes any size.
  virtual bool JoinRandomRoom(const RoomProperties& filter, int maxPlayers) = 0;
  virtual bool LeaveRoom() = 0;
  // The room this client is in, none outside a room.
  virtual const RoomState* CurrentRoom() const = 0;
  virtual bool SetRoomProperties(const RoomProperties& changed) = 0;
  virtual bool SetRoomOpen(bool open) = 0;
  virtual bool SetRoomVisible(bool visible) = 0;

  // --- players ---
  virtual int LocalActorNumber() const = 0;
  virtual bool IsMasterClient() const = 0;
  virtual std::vector<RoomPlayer> PlayerList() const = 0;
  virtual std::string NickName() const = 0;

  // --- networked objects ---
  // Makes a view of this client (id actor * 1000 + n) that every other member
  // gets; none outside a room or when this client's 999 ids are spent.
  virtual std::shared_ptr<NetworkView> Instantiate(const std::string& templateName, Vector3 position,
                                                   Quaternion rotation) = 0;
  // Destroys one of this client's own views everywhere.
  virtual bool Destroy(int viewId) = 0;
  virtual std::shared_ptr<NetworkView> FindView(int viewId) const = 0;
  // Serialize messages per second (default 10).
  virtual void SetSendRate(int perSecond) = 0;
  virtual int SendRate() const = 0;

  // --- events ---
  // A reliable event to every member, this client included, in one order for all.
  virtual bool RaiseEvent(int code, const EventContent& content) = 0;

  // --- listeners ---
  virtual void AddCallbackTarget(RoomsListener* listener) = 0;
  virtual void RemoveCallbackTarget(RoomsListener* listener) = 0;

  static Rooms& Get();
  static void Install(std::shared_ptr<Rooms> service);
  static void Uninstall();
  static bool IsInstalled();
};
