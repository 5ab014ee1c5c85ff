#pragma once
// The relay's rooms, without a transport: every connected client, the lobby
// of each game version, the rooms with their members, properties and networked
// objects. RoomsServer feeds it what ENet receives and sends what it answers;
// tests and the fuzz target feed it bytes directly.
//
// What the relay knows is the truth: an event's sender and a view's owner are
// the actor the relay gave the connection, never what the message claims. A
// malformed message drops its client (logged); a message that is well formed
// but not allowed (a view outside the sender's range, a join while in a room)
// is refused and logged, and the client stays.

#include "platform/rooms/RoomsProtocol.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class RoomsRelay {
 public:
  using PeerId = uint32_t;

  struct Limits {
    size_t maxRooms = 1000;
    double livenessSeconds = 10;  // a client heard from for this long is dropped
    // Per client: a bucket of messages and bytes refilled each second. A client
    // over it has its messages dropped, so a flood cannot take the others' share.
    double messagesPerSecond = 200;
    double bytesPerSecond = 64 * 1024;
    double burstSeconds = 2;
  };

  struct Transport {
    // Sends one message to `peer`: reliable ordered, or unreliable sequenced.
    std::function<void(PeerId peer, const std::vector<uint8_t>& bytes, bool reliable)> send;
    // Asks the transport to disconnect `peer`; the relay has already removed it.
    std::function<void(PeerId peer)> drop;
  };

  RoomsRelay(Transport transport, Limits limits);
  RoomsRelay(const RoomsRelay&) = delete;
  RoomsRelay& operator=(const RoomsRelay&) = delete;

  // --- what the transport reports; `now` is seconds of a steady clock ---
  void Connected(PeerId peer, double now);
  void Received(PeerId peer, const uint8_t* data, size_t size, double now);
  // The connection is gone: the client leaves its room at once.
  void Disconnected(PeerId peer);
  // Drops clients not heard from within the liveness time.
  void Sweep(double now);

  // --- read-outs for tests and the benchmark ---
  size_t ClientCount() const { return clients.size(); }
  size_t RoomCount() const { return rooms.size(); }
  size_t Dropped() const { return dropped; }

 private:
  struct Room;
  struct Client {
    PeerId peer = 0;
    bool greeted = false;
    std::string gameVersion;
    std::string nickName;
    rooms::Properties properties;
    Room* room = nullptr;
    int actor = 0;
    double lastHeard = 0;
    double messageTokens = 0, byteTokens = 0, lastRefill = 0;
    double lastFloodLog = -1e9;
  };
  struct Room {
    std::string gameVersion;
    std::string name;
    uint64_t created = 0;  // creation order: random joins fill the oldest room first
    rooms::RoomOptionsWire options;
    int nextActor = 1;
    std::map<int, PeerId> members;          // by actor, so begin() is the master
    std::map<int, rooms::ViewWire> views;   // by view id
  };
  using RoomKey = std::pair<std::string, std::string>;  // game version, name

  void Handle(Client& c, rooms::Message& m);
  void Hello(Client& c, rooms::Message& m);
  void Create(Client& c, const std::string& name, const rooms::RoomOptionsWire& options, rooms::JoinFailure failure);
  void Join(Client& c, Room& room, rooms::JoinFailure failure, bool creator = false);
  void JoinRandom(Client& c, const rooms::Message& m);
  void Leave(Client& c, bool tellClient);
  void SetProperties(Client& c, const rooms::Message& m);
  void RaiseEvent(Client& c, rooms::Message& m);
  void Instantiate(Client& c, rooms::Message& m);
  void Stream(Client& c, rooms::Message& m);
  void DestroyView(Client& c, int viewId);
  void SendRoomList(Client& c);
  void Fail(Client& c, rooms::JoinFailure failure, rooms::JoinError error, const std::string& text);
  bool TakeTokens(Client& c, size_t bytes, double now);
  void Drop(PeerId peer, const std::string& why);
  void Send(PeerId peer, const rooms::Message& m, bool reliable = true);
  void SendToRoom(const Room& room, const rooms::Message& m, PeerId except, bool reliable = true);
  static bool Validate(const rooms::RoomOptionsWire& options, std::string& why);
  static bool ValidName(const std::string& name);

  Transport transport;
  Limits limits;
  std::unordered_map<PeerId, Client> clients;
  std::map<RoomKey, std::unique_ptr<Room>> rooms;
  uint64_t roomsCreated = 0;
  size_t dropped = 0;
};
