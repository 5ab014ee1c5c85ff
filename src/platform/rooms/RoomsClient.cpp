/*
 * Keeps the client's half of a rooms connection on two threads. ConnectUsingSettings starts a
 * background thread that alone touches the ENet host and peer; it reports back by posting tasks,
 * and the On... handlers they run change the room state and call the listeners. In the other
 * direction, requests are encoded by Queue into the outbox of the shared Link, which the thread
 * empties on each pass. Requests such as joining or leaving only ask: the state changes when the
 * relay's answer reaches Apply. Each connection has its own session number, so reports from an
 * earlier one are ignored.
 */
#include "platform/rooms/RoomsClient.h"

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/rooms/Enet.h"
#include "platform/service_script/Installed.h"

#include <enet/enet.h>

#include <algorithm>

using namespace rooms;

namespace {
// The static lives inside the function, so it is built on first use and does not depend on the
// order in which other globals are initialised.
Installed<Rooms>& Slot() {
  static Installed<Rooms> slot;
  return slot;
}
}  // namespace

// The client made here has a default config with an empty host. Until SetRelayStarter gives it a
// way to start a relay, connecting ends with "no relay address configured".
Rooms& Rooms::Get() { return Slot().Get([] { return std::make_shared<RoomsClient>(); }); }
void Rooms::Install(std::shared_ptr<Rooms> service) { Slot().Install(std::move(service)); }
void Rooms::Uninstall() { Slot().Uninstall(); }
bool Rooms::IsInstalled() { return Slot().IsInstalled(); }

// The mutex guards outbox and wantDisconnect; the atomics are read and written without it. The
// client and the thread each hold a shared_ptr, so the Link lives until both have let go.
struct RoomsClient::Link {
  std::mutex mutex;
  std::vector<std::pair<std::vector<uint8_t>, bool>> outbox;  // bytes, reliable
  // Set by Disconnect. Unlike stop, it lets the main thread carry on without joining.
  bool wantDisconnect = false;
  std::atomic<bool> stop{false};
  // Mirrors whether a room is held, so the thread can decide about send ticks without reading the
  // main thread's room.
  std::atomic<bool> inRoom{false};
  std::atomic<int> sendRate{10};
  // True from the posting of a tick until OnSendTick runs. At most one tick waits at a time, so a
  // slow main thread does not gather a backlog.
  std::atomic<bool> tickQueued{false};
};

RoomsClient::RoomsClient(RoomsClientConfig config) : config(std::move(config)) {}

// Dropping alive first turns tasks that are still queued into no-ops, since they would otherwise
// use a destroyed client. The thread must then be joined, because destroying a joinable
// std::thread ends the process.
RoomsClient::~RoomsClient() {
  alive.reset();
  StopThread();
}

// A running connection thread works on its own copy of the config, so a new starter counts from
// the next ConnectUsingSettings.
void RoomsClient::SetRelayStarter(std::function<int(std::string*)> start) { config.startRelay = std::move(start); }

// Blocks until the thread has finished, including its goodbye of about 100 ms at most and a relay
// start that is still under way. Does nothing when no thread was ever started.
void RoomsClient::StopThread() {
  if (link) link->stop = true;
  if (thread.joinable()) thread.join();
  link.reset();
}

// Returns true once the attempt has started, not once it has succeeded; the outcome arrives
// through OnConnected or OnConnectionFailed. The flags block a second attempt until
// OnTransportClosed has cleared them.
bool RoomsClient::ConnectUsingSettings(const RoomsSettings& s, const std::string& version) {
  if (connecting || connected) {
    Log::Warning("rooms: connect asked while already connected or connecting");
    return false;
  }
  StopThread();  // a thread of an earlier connection that has ended
  settings = s;
  gameVersion = version;
  connecting = true;
  // Tasks carry this number and the handlers compare it with session, so a late report of an
  // earlier connection cannot change the state of this one.
  const uint64_t mySession = ++session;
  link = std::make_shared<Link>();
  link->sendRate = sendRate;
  std::weak_ptr<int> token = alive;
  // Wraps a task so that it runs on the main thread, and only while the client still exists. The
  // weak_ptr does not keep the client alive; it only tells whether alive has been reset.
  auto post = [token, this, mySession](auto task) {
    MainThread::Post([token, task = std::move(task)] {
      if (token.lock()) task();
    });
    (void)mySession;
  };
  // The thread owns copies of the config and the Link pointer. It captures this only to hand it to
  // posted tasks and never reads the client's members itself.
  thread = std::thread([this, l = link, cfg = config, mySession, post] {
    auto closed = [&](const std::string& cause, bool wasConnected) {
      post([this, mySession, cause, wasConnected] { OnTransportClosed(mySession, cause, wasConnected); });
    };
    if (!EnsureEnet()) return closed("ENet could not start", false);
    std::string host = cfg.host;
    int port = cfg.port;
    if (host.empty()) {
      std::string error;
      host = "127.0.0.1";
      // The starter runs on this background thread, so a slow relay start does not hold up the
      // main thread. It returns the port to use; zero or less counts as failure, with the reason
      // taken from error if it was filled.
      port = cfg.startRelay ? cfg.startRelay(&error) : 0;
      if (port <= 0) return closed(error.empty() ? "no relay address configured" : error, false);
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return closed("unknown relay host " + host, false);
    address.port = uint16_t(port);
    // A null address makes this a client-only host: one peer, two channels and no bandwidth
    // limits.
    ENetHost* enet = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!enet) return closed("cannot open a socket", false);
    enet->maximumPacketSize = 1024 * 1024;
    ENetPeer* peer = enet_host_connect(enet, &address, 2, 0);
    if (!peer) {
      enet_host_destroy(enet);
      return closed("cannot reach the relay", false);
    }
    // ENet wants milliseconds, so the default of 5 seconds becomes 5000. The floor of 0.1 keeps
    // the result at 100 or more, as ENet reads a zero as a request for its own default timeout.
    const uint32_t timeoutMs = uint32_t(std::max(0.1, cfg.connectTimeoutSeconds) * 1000);
    // Until the relay answers, give up after the connect timeout; once up, a
    // relay silent for 10 s is gone.
    enet_peer_timeout(peer, 32, timeoutMs, timeoutMs);
    bool up = false;
    double lastSent = SteadySeconds(), nextTick = 0;
    std::string cause;
    while (!l->stop) {
      ENetEvent ev;
      // Waits up to 2 ms for traffic, which also paces the whole loop. The inner loop then drains
      // further events with enet_host_check_events, which does not wait.
      int got = enet_host_service(enet, &ev, 2);
      bool gone = false;
      while (got > 0 && !gone) {
        if (ev.type == ENET_EVENT_TYPE_CONNECT) {
          up = true;
          enet_peer_timeout(peer, 32, 5000, 10000);
          post([this, mySession] { OnTransportConnected(mySession); });
        } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
          // The bytes are copied out because the packet is destroyed here, long before the posted
          // task reads them.
          std::vector<uint8_t> bytes(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          enet_packet_destroy(ev.packet);
          post([this, mySession, bytes = std::move(bytes)] { OnMessage(mySession, bytes); });
        } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
          gone = true;
          // The same ENet event reports a failed connect and a lost connection; up tells them
          // apart.
          cause = up ? "the relay closed the connection or stopped answering" : "the relay did not answer";
        }
        if (!gone) got = enet_host_check_events(enet, &ev);
      }
      if (gone) {
        // ENet has already reset the peer, so the goodbye below must be skipped.
        peer = nullptr;
        break;
      }
      std::vector<std::pair<std::vector<uint8_t>, bool>> out;
      bool leave = false;
      {
        std::lock_guard lock(l->mutex);
        // Swapping takes the whole queue in one step, so the main thread never waits for the lock
        // while packets are being sent.
        out.swap(l->outbox);
        leave = l->wantDisconnect;
      }
      const double now = SteadySeconds();
      if (up) {
        for (auto& [bytes, reliable] : out) {
          ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
          // Reliable messages use channel 0 and unreliable ones channel 1, so a resend on the
          // first does not hold up the second. ENet owns the packet after a successful send; after
          // a failed one it must be destroyed here.
          if (p && enet_peer_send(peer, reliable ? 0 : 1, p) != 0) enet_packet_destroy(p);
          lastSent = now;
        }
        // Any sent message resets the clock, so keep-alives go out only on a quiet connection: by
        // default 2 seconds after the last send.
        if (now - lastSent >= cfg.keepAliveSeconds) {
          Message keep;
          keep.kind = MessageKind::KeepAlive;
          auto bytes = Encode(keep);
          ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
          if (p && enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
          lastSent = now;
        }
        const int rate = std::max(1, l->sendRate.load());
        // The exchange comes last so that the flag is set only when a tick is really due. At a
        // rate of 10, nextTick moves 0.1 s past now.
        if (l->inRoom && now >= nextTick && !l->tickQueued.exchange(true)) {
          nextTick = now + 1.0 / rate;
          post([this, mySession] { OnSendTick(mySession); });
        }
      }
      if (leave) {
        cause = "disconnected by the game";
        break;
      }
      // Sends what was queued in this pass at once instead of at the next service call.
      enet_host_flush(enet);
    }
    if (peer) {
      // A polite goodbye: the relay hears it at once instead of at its liveness time.
      enet_peer_disconnect(peer, 0);
      // Waits at most 50 times 2 ms, about 100 ms, for the relay to confirm. Packets that still
      // arrive must be destroyed or they would leak.
      for (int i = 0; i < 50; ++i) {
        ENetEvent ev;
        int got = enet_host_service(enet, &ev, 2);
        if (got > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        if (got > 0 && ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
      }
    }
    enet_host_destroy(enet);
    // The cause is still empty when the loop ended through stop.
    if (cause.empty()) cause = "disconnected by the game";
    closed(cause, up);
  });
  return true;
}

// Only leaves a request for the thread. The flags and the room stay as they are until the thread's
// closing report reaches OnTransportClosed. Without a link there is nothing to close.
void RoomsClient::Disconnect() {
  if (!link) return;
  std::lock_guard lock(link->mutex);
  link->wantDisconnect = true;
}

void RoomsClient::OnTransportConnected(uint64_t s) {
  if (s != session) return;
  // Must be set before the Hello is queued, since Queue refuses everything while connected is
  // false. The client becomes ready only when the relay answers with Welcome.
  connected = true;
  Log::Info("rooms: connected to the relay");
  Dispatch([](RoomsListener& l) { l.OnConnected(); });
  Message hello;
  hello.kind = MessageKind::Hello;
  hello.gameVersion = gameVersion;
  hello.nickName = settings.nickName;
  hello.properties = settings.playerProperties;
  Queue(hello);
}

// The single end of every connection, whether it failed, was lost or was closed on request. All
// state is cleared before the listeners are called, so one of them may connect again from inside
// its callback.
void RoomsClient::OnTransportClosed(uint64_t s, const std::string& cause, bool wasConnected) {
  if (s != session) return;
  const bool wasUp = connected;
  connecting = connected = ready = inLobby = false;
  if (link) link->inRoom = false;
  room.reset();
  views.clear();
  localActor = 0;
  // An attempt that never came up is reported as a failure, one that did as a disconnect; a
  // listener gets one or the other, not both.
  if (!wasConnected && !wasUp) {
    Log::Warning("rooms: connection failed: {}", cause);
    Dispatch([&](RoomsListener& l) { l.OnConnectionFailed(cause); });
  } else {
    Log::Info("rooms: disconnected: {}", cause);
    Dispatch([&](RoomsListener& l) { l.OnDisconnected(cause); });
  }
}

void RoomsClient::OnMessage(uint64_t s, const std::vector<uint8_t>& bytes) {
  if (s != session || !connected) return;
  std::string why;
  std::optional<Message> m = Decode(bytes.data(), bytes.size(), &why);
  // Messages of a kind only clients send are dropped as well, so Apply sees just what a relay may
  // say.
  if (!m || IsClientKind(m->kind)) {
    Log::Warning("rooms: a message from the relay was dropped: {}", m ? "a client's kind" : why);
    return;
  }
  Apply(*m);
}

// Calls each listener from a snapshot, so callbacks may add or remove targets meanwhile. One
// removed during the round is skipped, even if its turn has not come; one added is first called in
// the next round.
template <typename F>
void RoomsClient::Dispatch(F call) {
  const std::vector<RoomsListener*> snapshot = listeners;
  for (RoomsListener* l : snapshot)
    if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) call(*l);
}

// Brings the local state up to date first and calls the listeners afterwards, so a callback that
// queries the client sees the new state. Messages about a room are ignored when no room is held.
void RoomsClient::Apply(Message& m) {
  switch (m.kind) {
    case MessageKind::Welcome:
      ready = true;
      connecting = false;
      Dispatch([](RoomsListener& l) { l.OnConnectedToMaster(); });
      return;
    case MessageKind::RoomList: {
      roomList.clear();
      for (auto& r : m.rooms)
        roomList.push_back({r.name, r.playerCount, r.maxPlayers, r.isOpen, r.isVisible, r.lobbyProperties});
      // Inside a room the list is stored but not announced.
      if (room) return;
      // The first list received outside a room is what counts as entering the lobby. ApplyJoined
      // clears inLobby, so OnJoinedLobby comes again with the first list after leaving a room.
      const bool entered = !inLobby;
      inLobby = true;
      if (entered) Dispatch([](RoomsListener& l) { l.OnJoinedLobby(); });
      const auto list = roomList;
      Dispatch([&](RoomsListener& l) { l.OnRoomListUpdate(list); });
      return;
    }
    case MessageKind::JoinedRoom: return ApplyJoined(m);
    case MessageKind::JoinFailed: {
      const int code = int(m.error);
      const std::string text = m.text;
      Log::Info("rooms: join failed ({}): {}", code, text);
      if (m.failure == JoinFailure::Random) Dispatch([&](RoomsListener& l) { l.OnJoinRandomFailed(code, text); });
      else if (m.failure == JoinFailure::Create) Dispatch([&](RoomsListener& l) { l.OnCreateRoomFailed(code, text); });
      else Dispatch([&](RoomsListener& l) { l.OnJoinRoomFailed(code, text); });
      return;
    }
    case MessageKind::PlayerEntered: {
      if (!room) return;
      RoomPlayer p{m.player.actor, m.player.nickName, m.player.properties, m.player.actor == localActor, false};
      // Sorting after the append keeps the players in actor order, whatever order they arrive in.
      room->players.push_back(p);
      std::sort(room->players.begin(), room->players.end(),
                [](const RoomPlayer& a, const RoomPlayer& b) { return a.actorNumber < b.actorNumber; });
      Dispatch([&](RoomsListener& l) { l.OnPlayerEnteredRoom(p); });
      return;
    }
    case MessageKind::PlayerLeft: {
      if (!room) return;
      auto it = std::find_if(room->players.begin(), room->players.end(),
                             [&](const RoomPlayer& p) { return p.actorNumber == m.actor; });
      if (it == room->players.end()) return;
      // Copied because the erase invalidates the iterator and the listeners still need the player.
      RoomPlayer gone = *it;
      room->players.erase(it);
      // The new master comes with the departure, so IsMasterClient is already right inside
      // OnPlayerLeftRoom. OnMasterClientSwitched is left to the MasterSwitched message.
      room->masterActor = m.master;
      MarkMaster();
      Dispatch([&](RoomsListener& l) { l.OnPlayerLeftRoom(gone); });
      return;
    }
    case MessageKind::MasterSwitched: {
      if (!room) return;
      room->masterActor = m.master;
      MarkMaster();
      for (const RoomPlayer& p : room->players)
        if (p.actorNumber == m.master) {
          RoomPlayer master = p;
          Dispatch([&](RoomsListener& l) { l.OnMasterClientSwitched(master); });
        }
      return;
    }
    case MessageKind::RoomPropertiesChanged: {
      if (!room) return;
      // Merges into the known properties: keys the message does not name keep their values. The
      // open and visible flags likewise change only when their set flag is true.
      for (auto& [k, v] : m.properties) room->customProperties[k] = v;
      if (m.setOpen) room->isOpen = m.isOpen;
      if (m.setVisible) room->isVisible = m.isVisible;
      const RoomProperties changed = m.properties;
      Dispatch([&](RoomsListener& l) { l.OnRoomPropertiesUpdate(changed); });
      return;
    }
    case MessageKind::Event: {
      if (!room) return;
      const EventContent content{m.event.isList, m.event.texts};
      const int code = m.event.code, sender = m.event.sender;
      Dispatch([&](RoomsListener& l) { l.OnEvent(code, content, sender); });
      return;
    }
    case MessageKind::Instantiated: {
      // An id already in the map is ignored, such as that of a view this client made itself in
      // Instantiate.
      if (!room || views.count(m.view.viewId)) return;
      auto view = std::make_shared<NetworkView>(m.view.viewId, m.view.owner, m.view.owner == localActor,
                                                m.view.templateName, m.view.position, m.view.rotation);
      views[view->ViewID()] = view;
      Dispatch([&](RoomsListener& l) { l.OnViewInstantiated(*view); });
      return;
    }
    case MessageKind::Streamed: {
      auto it = views.find(m.stream.viewId);
      if (!room || it == views.end()) return;
      // Holding a shared_ptr keeps the view alive through its callback, even if that callback
      // removes it from the map.
      std::shared_ptr<NetworkView> view = it->second;
      // Sequenced delivery already drops most late packets; this keeps an older
      // state from ever overwriting a newer one.
      if (view->IsMine() || m.stream.sender != view->OwnerActorNumber() || m.stream.sequence <= view->lastSequence)
        return;
      view->lastSequence = m.stream.sequence;
      if (view->onSerialize) {
        SerializeStream in(false, std::move(m.stream.values));
        view->onSerialize(in);
      }
      return;
    }
    case MessageKind::ViewDestroyed: {
      auto it = views.find(m.viewId);
      if (it == views.end()) return;
      std::shared_ptr<NetworkView> view = it->second;
      // Erased before the callback, so FindView no longer finds it, while the local pointer keeps
      // it valid for the listeners.
      views.erase(it);
      Dispatch([&](RoomsListener& l) { l.OnViewDestroyed(*view); });
      return;
    }
    case MessageKind::LeftRoom:
      ClearRoom();
      Dispatch([](RoomsListener& l) { l.OnLeftRoom(); });
      return;
    default: return;
  }
}

// Replaces the whole room state, then announces the room, and only then the views that were
// already in it.
void RoomsClient::ApplyJoined(Message& m) {
  RoomState r;
  r.name = m.roomName;
  r.maxPlayers = m.options.maxPlayers;
  r.isOpen = m.options.isOpen;
  r.isVisible = m.options.isVisible;
  r.customProperties = m.options.customProperties;
  r.lobbyProperties = m.options.lobbyProperties;
  r.masterActor = m.master;
  // Must precede the player list, which compares each actor with it to mark the local player.
  localActor = m.actor;
  for (auto& p : m.players) r.players.push_back({p.actor, p.nickName, p.properties, p.actor == localActor, false});
  room = std::move(r);
  MarkMaster();
  inLobby = false;
  // View ids contain the actor number, so counting can start again in each room.
  nextViewNumber = 1;
  views.clear();
  // From here on the thread posts send ticks.
  if (link) link->inRoom = true;
  Log::Info("rooms: joined room '{}' as actor {}", room->name, localActor);
  Dispatch([](RoomsListener& l) { l.OnJoinedRoom(); });
  for (auto& v : m.views) {
    if (!room) break;  // a listener left the room again
    auto view = std::make_shared<NetworkView>(v.viewId, v.owner, false, v.templateName, v.position, v.rotation);
    views[v.viewId] = view;
    Dispatch([&](RoomsListener& l) { l.OnViewInstantiated(*view); });
  }
}

void RoomsClient::ClearRoom() {
  room.reset();
  views.clear();
  localActor = 0;
  if (link) link->inRoom = false;
}

// isMasterClient on each player is derived from masterActor. This must run again whenever the
// master changes or the list is rebuilt.
void RoomsClient::MarkMaster() {
  if (!room) return;
  for (RoomPlayer& p : room->players) p.isMasterClient = p.actorNumber == room->masterActor;
}

void RoomsClient::OnSendTick(uint64_t s) {
  // Cleared before the early return; otherwise a tick that finds no room would leave the flag set
  // and the thread would post no more.
  if (link) link->tickQueued = false;
  if (s != session || !room) return;
  for (auto& [id, view] : views) {
    if (!view->IsMine() || !view->onSerialize) continue;
    SerializeStream out(true);
    view->onSerialize(out);
    // A view that wrote nothing sends nothing and uses up no sequence number.
    if (out.Count() == 0) continue;
    Message m;
    m.kind = MessageKind::Serialize;
    m.stream.viewId = id;
    m.stream.sequence = ++view->lastSequence;
    m.stream.values = out.Values();
    // Sent unreliably, since the next tick carries newer state anyway and a resent old one would
    // be dropped by its sequence.
    Queue(m, false);
  }
}

// True means queued, not delivered. Decoding the fresh bytes applies the reader's limits here,
// where the caller can still be told.
bool RoomsClient::Queue(const Message& m, bool reliable) {
  if (!link || !connected) return false;
  std::vector<uint8_t> bytes = Encode(m);
  std::string why;
  if (bytes.size() > kMaxClientPacket || !Decode(bytes.data(), bytes.size(), &why)) {
    // An empty reason means the size test failed, as Decode was then not run.
    Log::Warning("rooms: a message was not sent, the relay would refuse it: {}",
                 why.empty() ? "longer than a client may send" : why);
    return false;
  }
  std::lock_guard lock(link->mutex);
  link->outbox.emplace_back(std::move(bytes), reliable);
  return true;
}

bool RoomsClient::Ready(const char* what) const {
  if (ready) return true;
  Log::Warning("rooms: {} asked before the relay greeted this client", what);
  return false;
}

namespace {
// Clamps the player count into the range the reader accepts, so 0 becomes 1 instead of making the
// whole message invalid.
RoomOptionsWire ToWire(const RoomOptions& o) {
  RoomOptionsWire w;
  w.maxPlayers = uint8_t(std::clamp(o.maxPlayers, 1, kMaxPlayersPerRoom));
  w.isOpen = o.isOpen;
  w.isVisible = o.isVisible;
  w.customProperties = o.customProperties;
  w.lobbyProperties = o.lobbyProperties;
  return w;
}
}  // namespace

// Like the join requests below, returns whether the request was queued. The result comes later as
// OnJoinedRoom or one of the failure callbacks.
bool RoomsClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (!Ready("create room")) return false;
  Message m;
  m.kind = MessageKind::CreateRoom;
  m.roomName = name;
  m.options = ToWire(options);
  return Queue(m);
}

bool RoomsClient::JoinRoom(const std::string& name) {
  if (!Ready("join room")) return false;
  Message m;
  m.kind = MessageKind::JoinRoom;
  m.roomName = name;
  return Queue(m);
}

bool RoomsClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
  if (!Ready("join or create room")) return false;
  Message m;
  m.kind = MessageKind::JoinOrCreateRoom;
  m.roomName = name;
  m.options = ToWire(options);
  return Queue(m);
}

bool RoomsClient::JoinRandomRoom(const RoomProperties& filter, int maxPlayers) {
  if (!Ready("join random room")) return false;
  Message m;
  m.kind = MessageKind::JoinRandomRoom;
  m.filter = filter;
  // Zero is allowed here, unlike when creating a room; it is what the overload without arguments
  // passes.
  m.maxPlayers = uint8_t(std::clamp(maxPlayers, 0, kMaxPlayersPerRoom));
  return Queue(m);
}

// The room stays current until the relay confirms with LeftRoom.
bool RoomsClient::LeaveRoom() {
  if (!room) return false;
  Message m;
  m.kind = MessageKind::LeaveRoom;
  return Queue(m);
}

// The local copy is not touched; it changes when the relay sends RoomPropertiesChanged.
bool RoomsClient::SetRoomProperties(const RoomProperties& changed) {
  if (!room) return false;
  Message m;
  m.kind = MessageKind::SetRoomProperties;
  m.properties = changed;
  return Queue(m);
}

bool RoomsClient::SetRoomOpen(bool open) {
  if (!room) return false;
  Message m;
  m.kind = MessageKind::SetRoomProperties;
  // Marks isOpen as meant. Visibility and the properties are left unset and so stay unchanged.
  m.setOpen = true;
  m.isOpen = open;
  return Queue(m);
}

bool RoomsClient::SetRoomVisible(bool visible) {
  if (!room) return false;
  Message m;
  m.kind = MessageKind::SetRoomProperties;
  m.setVisible = true;
  m.isVisible = visible;
  return Queue(m);
}

std::vector<RoomPlayer> RoomsClient::PlayerList() const { return room ? room->players : std::vector<RoomPlayer>{}; }

std::shared_ptr<NetworkView> RoomsClient::Instantiate(const std::string& templateName, Vector3 position,
                                                      Quaternion rotation) {
  if (!room) {
    Log::Warning("rooms: instantiate of '{}' outside a room", templateName);
    return nullptr;
  }
  // Numbers run from 1 to kViewRange - 1 and are not reused after Destroy. One more would run into
  // the ids of the next actor.
  if (nextViewNumber >= kViewRange) {
    Log::Warning("rooms: every view id of actor {} is spent", localActor);
    return nullptr;
  }
  // Gives each actor its own block of ids, so clients can name views without asking the relay. If
  // the range were 1000, actor 3's first view would be 3001.
  const int id = localActor * kViewRange + nextViewNumber;
  Message m;
  m.kind = MessageKind::Instantiate;
  m.view = {id, localActor, templateName, position, rotation};
  // The number is spent only once the message is queued, so a refused request costs no id.
  if (!Queue(m)) return nullptr;
  ++nextViewNumber;
  auto view = std::make_shared<NetworkView>(id, localActor, true, templateName, position, rotation);
  // The view is usable at once, without waiting for the relay. The caller gets it as the return
  // value rather than through OnViewInstantiated.
  views[id] = view;
  return view;
}

// Only a view owned by this client can be destroyed; an unknown id or another player's view gives
// false.
bool RoomsClient::Destroy(int viewId) {
  auto it = views.find(viewId);
  if (it == views.end() || !it->second->IsMine()) return false;
  views.erase(it);
  Message m;
  m.kind = MessageKind::DestroyView;
  m.viewId = viewId;
  return Queue(m);
}

std::shared_ptr<NetworkView> RoomsClient::FindView(int viewId) const {
  auto it = views.find(viewId);
  return it == views.end() ? nullptr : it->second;
}

// Kept in the client as well as in the link, because each connection makes a new Link. A running
// thread picks the new rate up on its next pass.
void RoomsClient::SetSendRate(int perSecond) {
  sendRate = std::clamp(perSecond, 1, 60);
  if (link) link->sendRate = sendRate;
}

bool RoomsClient::RaiseEvent(int code, const EventContent& content) {
  if (!room) {
    Log::Warning("rooms: event {} raised outside a room", code);
    return false;
  }
  // Checked before the cast to a byte, which would turn 256 into a valid-looking 0.
  if (code < 0 || code > kMaxEventCode) {
    Log::Warning("rooms: event code {} is outside 0..199", code);
    return false;
  }
  Message m;
  m.kind = MessageKind::RaiseEvent;
  m.event.code = uint8_t(code);
  m.event.isList = content.isList;
  m.event.texts = content.texts;
  return Queue(m);
}

// Ignores null and repeated listeners, as a duplicate would be called twice for each event. The
// pointers are not owned, so a listener must be removed before it is destroyed.
void RoomsClient::AddCallbackTarget(RoomsListener* listener) {
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void RoomsClient::RemoveCallbackTarget(RoomsListener* listener) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
