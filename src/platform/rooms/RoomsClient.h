#pragma once
// The rooms service over ENet. A background thread owns the ENet host: it
// connects, sends what the main thread queued, and posts every received
// message to the main thread, where the room state changes and the listeners
// are called. Serialize ticks are asked for by the thread at the send rate and
// written on the main thread, where the views' owners live.

#include "platform/rooms.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct RoomsClientConfig {
  // The relay's address; an empty host means the game's own relay, started
  // through `startRelay` when a connection first needs it.
  std::string host;
  int port = 0;
  std::function<int(std::string* error)> startRelay;
  double connectTimeoutSeconds = 5;
  double keepAliveSeconds = 2;  // a quiet client says so this often, well inside the relay's liveness time
};

class RoomsClient : public Rooms {
 public:
  explicit RoomsClient(RoomsClientConfig config = {});
  ~RoomsClient() override;
  RoomsClient(const RoomsClient&) = delete;
  RoomsClient& operator=(const RoomsClient&) = delete;

  // Replaces how the game's own relay is started (the app sets it once).
  void SetRelayStarter(std::function<int(std::string* error)> start);
  const RoomsClientConfig& Config() const { return config; }

  bool ConnectUsingSettings(const RoomsSettings& settings, const std::string& gameVersion) override;
  void Disconnect() override;
  bool IsConnected() const override { return connected; }
  // A connection is being made (the relay not answered yet).
  bool IsConnecting() const { return connecting; }
  bool IsConnectedAndReady() const override { return ready; }
  bool InLobby() const override { return inLobby; }
  bool InRoom() const override { return room.has_value(); }
  void SetAutomaticallySyncScene(bool on) override { autoSyncScene = on; }
  bool AutomaticallySyncScene() const override { return autoSyncScene; }
  std::vector<RoomInfo> RoomList() const override { return roomList; }

  bool CreateRoom(const std::string& name, const RoomOptions& options) override;
  bool JoinRoom(const std::string& name) override;
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) override;
  bool JoinRandomRoom() override { return JoinRandomRoom({}, 0); }
  bool JoinRandomRoom(const RoomProperties& filter, int maxPlayers) override;
  bool LeaveRoom() override;
  const RoomState* CurrentRoom() const override { return room ? &*room : nullptr; }
  bool SetRoomProperties(const RoomProperties& changed) override;
  bool SetRoomOpen(bool open) override;
  bool SetRoomVisible(bool visible) override;

  int LocalActorNumber() const override { return localActor; }
  bool IsMasterClient() const override { return room && room->masterActor == localActor; }
  std::vector<RoomPlayer> PlayerList() const override;
  std::string NickName() const override { return settings.nickName; }

  std::shared_ptr<NetworkView> Instantiate(const std::string& templateName, Vector3 position,
                                           Quaternion rotation) override;
  bool Destroy(int viewId) override;
  std::shared_ptr<NetworkView> FindView(int viewId) const override;
  void SetSendRate(int perSecond) override;
  int SendRate() const override { return sendRate; }

  bool RaiseEvent(int code, const EventContent& content) override;

  void AddCallbackTarget(RoomsListener* listener) override;
  void RemoveCallbackTarget(RoomsListener* listener) override;

 private:
  struct Link;  // what the service thread and the main thread share

  // Main thread: the thread's reports.
  void OnTransportConnected(uint64_t session);
  void OnTransportClosed(uint64_t session, const std::string& cause, bool wasConnected);
  void OnMessage(uint64_t session, const std::vector<uint8_t>& bytes);
  void OnSendTick(uint64_t session);
  void Apply(rooms::Message& m);
  void ApplyJoined(rooms::Message& m);
  void ClearRoom();
  void MarkMaster();
  // Queues `m` for the relay after checking it reads back as the relay would read it.
  bool Queue(const rooms::Message& m, bool reliable = true);
  bool Ready(const char* what) const;
  template <typename F>
  void Dispatch(F call);
  void StopThread();

  RoomsClientConfig config;
  RoomsSettings settings;
  std::string gameVersion;
  std::shared_ptr<Link> link;
  std::thread thread;
  uint64_t session = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);  // posted tasks check it before touching the client

  bool connecting = false, connected = false, ready = false, inLobby = false;
  bool autoSyncScene = false;
  std::optional<RoomState> room;
  int localActor = 0;
  int nextViewNumber = 1;
  int sendRate = 10;
  std::map<int, std::shared_ptr<NetworkView>> views;
  std::vector<RoomInfo> roomList;
  std::vector<RoomsListener*> listeners;
};
