/*
 * Runs the rooms of a multiplayer relay without touching the network: its owner reports connects,
 * packets and disconnects along with the time in seconds, and answers leave through the
 * transport's callbacks. Received decodes and checks a packet and charges the client's rate
 * budget, then Handle picks the operation by message kind. A client points to its room while the
 * room maps actor numbers back to peers; Join and Leave change both sides together. Sweep has to
 * be called regularly, or silent clients keep their places.
 */
#include "rooms/RoomsRelay.h"

#include "platform/log.h"

#include <algorithm>

using namespace rooms;

RoomsRelay::RoomsRelay(Transport transport, Limits limits) : transport(std::move(transport)), limits(limits) {}

void RoomsRelay::Connected(PeerId peer, double now) {
  // A connection under a number still in use replaces the old one, which leaves its room first.
  Disconnected(peer);
  Client& c = clients[peer];
  c = Client{};
  c.peer = peer;
  c.lastHeard = now;
  c.lastRefill = now;
  // Both budgets start full, so a new client may send a whole burst at once, such as its hello and
  // first join.
  c.messageTokens = limits.messagesPerSecond * limits.burstSeconds;
  c.byteTokens = limits.bytesPerSecond * limits.burstSeconds;
}

// A malformed, relay-only or too early message costs the client its connection, while going over
// the rate only loses that message. Drop erases the client, so c must not be used after it. Even a
// message refused for its rate counts as a sign of life.
void RoomsRelay::Received(PeerId peer, const uint8_t* data, size_t size, double now) {
  auto it = clients.find(peer);
  if (it == clients.end()) return;  // a packet racing its own disconnect
  Client& c = it->second;
  c.lastHeard = now;
  std::string why;
  std::optional<Message> m = Decode(data, size, &why);
  if (!m) return Drop(peer, "malformed message: " + why);
  if (!IsClientKind(m->kind)) return Drop(peer, "sent a message only the relay sends");
  if (!c.greeted && m->kind != MessageKind::Hello) return Drop(peer, "spoke before saying hello");
  if (!TakeTokens(c, size, now)) return;
  Handle(c, *m);
}

// Token bucket over messages and bytes, refilled by elapsed time and capped at burstSeconds'
// worth. At 20 messages a second and a burst of 2 s it holds 40, and half a second refills 10.
// Both budgets must cover the message or neither is charged; a packet bigger than the full byte
// budget can't pass however long the client waits.
bool RoomsRelay::TakeTokens(Client& c, size_t bytes, double now) {
  double elapsed = std::max(0.0, now - c.lastRefill);
  c.lastRefill = now;
  c.messageTokens = std::min(limits.messagesPerSecond * limits.burstSeconds,
                             c.messageTokens + elapsed * limits.messagesPerSecond);
  c.byteTokens = std::min(limits.bytesPerSecond * limits.burstSeconds, c.byteTokens + elapsed * limits.bytesPerSecond);
  if (c.messageTokens >= 1 && c.byteTokens >= double(bytes)) {
    c.messageTokens -= 1;
    c.byteTokens -= double(bytes);
    return true;
  }
  // At most one warning a second for each client, so a flood doesn't fill the log as well.
  if (now - c.lastFloodLog >= 1) {
    c.lastFloodLog = now;
    Log::Warning("rooms: client {} sends faster than allowed; its messages are dropped", c.peer);
  }
  return false;
}

// Leave comes before the erase because it works on the Client, and because Join looks up each room
// member in clients and expects to find it. An unknown peer is ignored, so a second report of the
// same disconnect does no harm.
void RoomsRelay::Disconnected(PeerId peer) {
  auto it = clients.find(peer);
  if (it == clients.end()) return;
  Leave(it->second, false);
  clients.erase(it);
}

void RoomsRelay::Sweep(double now) {
  // Collected first, since Drop erases from clients and would break the loop over it.
  std::vector<PeerId> silent;
  for (auto& [peer, c] : clients)
    if (now - c.lastHeard > limits.livenessSeconds) silent.push_back(peer);
  for (PeerId peer : silent) Drop(peer, "sent nothing within the liveness time");
}

// The relay's own state goes before the transport is told, so if the transport reports the
// disconnect back, there is nothing left to undo.
void RoomsRelay::Drop(PeerId peer, const std::string& why) {
  Log::Warning("rooms: client {} dropped: {}", peer, why);
  ++dropped;
  Disconnected(peer);
  if (transport.drop) transport.drop(peer);
}

void RoomsRelay::Handle(Client& c, Message& m) {
  switch (m.kind) {
    case MessageKind::Hello: return Hello(c, m);
    case MessageKind::CreateRoom: return Create(c, m.roomName, m.options, JoinFailure::Create);
    case MessageKind::JoinRoom: {
      if (c.room) return Fail(c, JoinFailure::Named, JoinError::AlreadyInRoom, "already in a room");
      // Rooms are keyed by game version and name together: clients of different versions can use
      // the same room name without meeting.
      auto it = rooms.find({c.gameVersion, m.roomName});
      if (it == rooms.end()) return Fail(c, JoinFailure::Named, JoinError::RoomMissing, "no room of that name");
      return Join(c, *it->second, JoinFailure::Named);
    }
    case MessageKind::JoinOrCreateRoom: {
      if (c.room) return Fail(c, JoinFailure::Named, JoinError::AlreadyInRoom, "already in a room");
      auto it = rooms.find({c.gameVersion, m.roomName});
      if (it != rooms.end()) return Join(c, *it->second, JoinFailure::Named);
      return Create(c, m.roomName, m.options, JoinFailure::Named);
    }
    case MessageKind::JoinRandomRoom: return JoinRandom(c, m);
    case MessageKind::LeaveRoom: return Leave(c, true);
    case MessageKind::SetRoomProperties: return SetProperties(c, m);
    case MessageKind::RaiseEvent: return RaiseEvent(c, m);
    case MessageKind::Instantiate: return Instantiate(c, m);
    case MessageKind::Serialize: return Stream(c, m);
    case MessageKind::DestroyView: return DestroyView(c, m.viewId);
    case MessageKind::RequestRoomList:
      if (!c.room) SendRoomList(c);
      return;
    default: return;  // KeepAlive: being heard is all it does
  }
}

// The version is fixed by the first hello. Taking a second one could leave a client in a room of
// another version.
void RoomsRelay::Hello(Client& c, Message& m) {
  if (c.greeted) {
    Log::Warning("rooms: client {} said hello twice; ignored", c.peer);
    return;
  }
  c.greeted = true;
  c.gameVersion = m.gameVersion;
  c.nickName = m.nickName;
  c.properties = m.properties;
  Message welcome;
  welcome.kind = MessageKind::Welcome;
  Send(c.peer, welcome);
  SendRoomList(c);
}

void RoomsRelay::SendRoomList(Client& c) {
  Message list;
  list.kind = MessageKind::RoomList;
  for (auto& [key, room] : rooms) {
    // The cap counts listed rooms only; hidden rooms and those of other versions don't use it up.
    if (list.rooms.size() >= kMaxRoomsListed) break;
    if (key.first != c.gameVersion || !room->options.isVisible) continue;
    RoomSummaryWire s;
    s.name = room->name;
    s.playerCount = uint8_t(room->members.size());
    s.maxPlayers = room->options.maxPlayers;
    s.isOpen = room->options.isOpen;
    s.isVisible = room->options.isVisible;
    // Only properties the room has named for the lobby are shown, and a named one without a value
    // is left out.
    for (const std::string& k : room->options.lobbyProperties) {
      auto p = room->options.customProperties.find(k);
      if (p != room->options.customProperties.end()) s.lobbyProperties.insert(*p);
    }
    list.rooms.push_back(std::move(s));
  }
  Send(c.peer, list);
}

bool RoomsRelay::ValidName(const std::string& name) { return !name.empty() && name.size() <= kMaxRoomName; }

bool RoomsRelay::Validate(const RoomOptionsWire& options, std::string& why) {
  if (options.maxPlayers < 1 || options.maxPlayers > kMaxPlayersPerRoom) {
    why = "player count out of range";
    return false;
  }
  return true;
}

// Makes the room and puts the client in it. The failure argument says which kind of request to
// report as failed, since JoinOrCreateRoom comes here too.
void RoomsRelay::Create(Client& c, const std::string& requested, const RoomOptionsWire& options, JoinFailure failure) {
  if (c.room) return Fail(c, failure, JoinError::AlreadyInRoom, "already in a room");
  std::string why;
  if (!Validate(options, why)) return Fail(c, failure, JoinError::BadRequest, why);
  if (rooms.size() >= limits.maxRooms) return Fail(c, failure, JoinError::TooManyRooms, "the relay holds all the rooms it may");
  std::string name = requested;
  // A requested name that is taken fails; an empty one gets a generated name, trying numbers until
  // one is free. With roomsCreated at 4 it tries room-5, then room-6 if that exists. The same
  // counter then stamps the room's age, so numbers can be skipped but later rooms get higher
  // stamps.
  while (name.empty() || rooms.count({c.gameVersion, name})) {
    if (!requested.empty()) return Fail(c, failure, JoinError::NameTaken, "a room of that name exists");
    name = "room-" + std::to_string(roomsCreated + 1);
    ++roomsCreated;
  }
  if (!ValidName(name)) return Fail(c, failure, JoinError::BadRequest, "bad room name");
  auto room = std::make_unique<Room>();
  room->gameVersion = c.gameVersion;
  room->name = name;
  room->created = ++roomsCreated;
  room->options = options;
  // The reference stays good after the move, as only the owning pointer goes into the map. The
  // Join below can't refuse: the client is in no room, there is space for at least one player, and
  // a creator may enter a closed room. So no empty room is left behind.
  Room& r = *room;
  rooms.emplace(RoomKey{c.gameVersion, name}, std::move(room));
  Join(c, r, failure, true);
}

void RoomsRelay::Join(Client& c, Room& room, JoinFailure failure, bool creator) {
  if (c.room) return Fail(c, failure, JoinError::AlreadyInRoom, "already in a room");
  if (room.members.size() >= room.options.maxPlayers) return Fail(c, failure, JoinError::RoomFull, "the room is full");
  // The creator of a room made closed enters it all the same; others may not.
  if (!room.options.isOpen && !creator) return Fail(c, failure, JoinError::RoomClosed, "the room is closed");
  c.room = &room;
  // Numbers only count up within a room and aren't handed out again, so a newcomer's view id range
  // is not one a former member used.
  c.actor = room.nextActor++;
  room.members[c.actor] = c.peer;

  Message joined;
  joined.kind = MessageKind::JoinedRoom;
  joined.roomName = room.name;
  joined.options = room.options;
  joined.actor = c.actor;
  // The master is whoever stands first in members; Leave applies the same rule. The newcomer is
  // already in members here, so the player list includes it.
  joined.master = room.members.begin()->first;
  for (auto& [actor, peer] : room.members) {
    const Client& m = clients.at(peer);
    joined.players.push_back({actor, m.nickName, m.properties});
  }
  for (auto& [id, view] : room.views) joined.views.push_back(view);
  Send(c.peer, joined);

  Message entered;
  entered.kind = MessageKind::PlayerEntered;
  entered.player = {c.actor, c.nickName, c.properties};
  SendToRoom(room, entered, c.peer);
}

// Picks the oldest open, visible room with space. A maxPlayers of 0 accepts any size, and an empty
// filter matches every such room. A filtered property must be listed for the lobby as well as
// equal, so a client can't match on one the lobby doesn't show.
void RoomsRelay::JoinRandom(Client& c, const Message& m) {
  if (c.room) return Fail(c, JoinFailure::Random, JoinError::AlreadyInRoom, "already in a room");
  Room* best = nullptr;
  for (auto& [key, room] : rooms) {
    const RoomOptionsWire& o = room->options;
    if (key.first != c.gameVersion || !o.isOpen || !o.isVisible || room->members.size() >= o.maxPlayers) continue;
    if (m.maxPlayers != 0 && o.maxPlayers != m.maxPlayers) continue;
    bool matches = std::all_of(m.filter.begin(), m.filter.end(), [&](const auto& want) {
      bool listed = std::find(o.lobbyProperties.begin(), o.lobbyProperties.end(), want.first) != o.lobbyProperties.end();
      auto have = o.customProperties.find(want.first);
      return listed && have != o.customProperties.end() && have->second == want.second;
    });
    if (matches && (!best || room->created < best->created)) best = room.get();
  }
  if (!best) return Fail(c, JoinFailure::Random, JoinError::NoMatch, "no open room matches");
  Join(c, *best, JoinFailure::Random);
}

// Outside a room this does nothing, and a client asking to leave then gets no LeftRoom. The old
// master is read before the erase so that a change can be noticed afterwards.
void RoomsRelay::Leave(Client& c, bool tellClient) {
  Room* room = c.room;
  if (!room) return;
  const int actor = c.actor;
  const int oldMaster = room->members.begin()->first;
  room->members.erase(actor);
  c.room = nullptr;
  c.actor = 0;

  if (room->members.empty()) {
    // This destroys the Room, so the pointer must not be used from here on.
    rooms.erase({room->gameVersion, room->name});
  } else {
    // The leaver's objects go with it, on every client.
    for (auto it = room->views.begin(); it != room->views.end();) {
      if (it->second.owner != actor) {
        ++it;
        continue;
      }
      Message gone;
      gone.kind = MessageKind::ViewDestroyed;
      gone.viewId = it->first;
      SendToRoom(*room, gone, 0);
      it = room->views.erase(it);
    }
    const int master = room->members.begin()->first;
    Message left;
    left.kind = MessageKind::PlayerLeft;
    left.actor = actor;
    left.master = master;
    SendToRoom(*room, left, 0);
    if (master != oldMaster) {
      Message switched;
      switched.kind = MessageKind::MasterSwitched;
      switched.master = master;
      SendToRoom(*room, switched, 0);
    }
  }
  // False when the connection is going away, as there is nobody to answer.
  if (tellClient) {
    Message done;
    done.kind = MessageKind::LeftRoom;
    Send(c.peer, done);
    SendRoomList(c);
  }
}

void RoomsRelay::SetProperties(Client& c, const Message& m) {
  if (!c.room) return;
  // The merge is done on a copy, so a refusal leaves the room untouched, its open and visible
  // flags included. The cap applies to the merged set: a full room can still change the values it
  // has. Any member may do this, not just the master.
  Properties merged = c.room->options.customProperties;
  for (auto& [k, v] : m.properties) merged[k] = v;
  if (merged.size() > kMaxProperties) {
    Log::Warning("rooms: client {} would give room '{}' more than {} properties; refused", c.peer, c.room->name,
                 kMaxProperties);
    return;
  }
  c.room->options.customProperties = std::move(merged);
  if (m.setOpen) c.room->options.isOpen = m.isOpen;
  if (m.setVisible) c.room->options.isVisible = m.isVisible;
  Message changed = m;
  changed.kind = MessageKind::RoomPropertiesChanged;
  SendToRoom(*c.room, changed, 0);
}

void RoomsRelay::RaiseEvent(Client& c, Message& m) {
  if (!c.room) return;
  m.kind = MessageKind::Event;
  m.event.sender = c.actor;  // whatever the message claimed
  SendToRoom(*c.room, m, 0);
}

// Each actor has its own range of view ids, so clients can number their objects without asking.
// The stored view is what Join sends to later arrivals. A refusal is only logged; the client isn't
// told.
void RoomsRelay::Instantiate(Client& c, Message& m) {
  if (!c.room) return;
  const int id = m.view.viewId;
  if (id < FirstViewId(c.actor) || id > LastViewId(c.actor)) {
    Log::Warning("rooms: client {} (actor {}) claimed view {} outside its range; refused", c.peer, c.actor, id);
    return;
  }
  if (c.room->views.count(id) || c.room->views.size() >= kMaxViewsPerRoom) {
    Log::Warning("rooms: client {} asked for view {}, taken or over the room's cap; refused", c.peer, id);
    return;
  }
  m.view.owner = c.actor;
  c.room->views[id] = m.view;
  m.kind = MessageKind::Instantiated;
  SendToRoom(*c.room, m, c.peer);
}

// Sent unreliably and not stored: a lost update is replaced by the next one, and a late joiner
// sees the view as instantiated until then.
void RoomsRelay::Stream(Client& c, Message& m) {
  if (!c.room) return;
  auto it = c.room->views.find(m.stream.viewId);
  if (it == c.room->views.end() || it->second.owner != c.actor) return;  // not its object: nothing to relay
  m.kind = MessageKind::Streamed;
  m.stream.sender = c.actor;
  SendToRoom(*c.room, m, c.peer, false);
}

void RoomsRelay::DestroyView(Client& c, int viewId) {
  if (!c.room) return;
  auto it = c.room->views.find(viewId);
  if (it == c.room->views.end() || it->second.owner != c.actor) return;
  c.room->views.erase(it);
  Message gone;
  gone.kind = MessageKind::ViewDestroyed;
  gone.viewId = viewId;
  SendToRoom(*c.room, gone, c.peer);
}

// Refuses the request but keeps the connection, and a client already in a room stays there.
void RoomsRelay::Fail(Client& c, JoinFailure failure, JoinError error, const std::string& text) {
  Message m;
  m.kind = MessageKind::JoinFailed;
  m.failure = failure;
  m.error = error;
  m.text = text;
  Send(c.peer, m);
}

void RoomsRelay::Send(PeerId peer, const Message& m, bool reliable) {
  if (transport.send) transport.send(peer, Encode(m), reliable);
}

// Encodes once and sends the same bytes to each member. Callers pass 0 as except to reach
// everyone, which needs the transport to give no peer the number 0.
void RoomsRelay::SendToRoom(const Room& room, const Message& m, PeerId except, bool reliable) {
  if (!transport.send) return;
  std::vector<uint8_t> bytes = Encode(m);
  for (auto& [actor, peer] : room.members)
    if (peer != except) transport.send(peer, bytes, reliable);
}
