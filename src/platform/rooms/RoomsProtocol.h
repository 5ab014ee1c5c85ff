#pragma once
// The wire format between the race relay (dustline-rooms) and its clients, the
// one header both sides include. ENet carries each message as one packet:
// channel 0 reliable and ordered (everything but car streams), channel 1
// unreliable sequenced (serialize streams).
//
// A message is
//   u8  protocol version (kProtocolVersion)
//   u8  kind (MessageKind)
//   the kind's fields, in the order FieldsOf writes them, and nothing after.
// Integers are little-endian; i32/u32 take 4 bytes, u16 2, u8 1; a float is
// its IEEE-754 bits as a u32; a bool is one byte 0 or 1.
// A text is u16 byte length + bytes, capped per field (kMax...).
// A property map is u8 count (<= kMaxProperties) + (key text, value text) pairs.
// A text list is u8 count (<= kMaxListTexts) + texts.
// A stream value is u8 tag (NetValue index) + its payload; a vector is 3
// floats, a quaternion 4 (x, y, z, w).
//
// Decode checks every length against what was received and every count
// against its cap; a message that fails is refused whole (with the reason),
// never partly applied. The sender of an event or stream is a field the
// relay overwrites with what it knows; a client's value there is ignored.

#include "platform/math.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rooms {

constexpr uint8_t kProtocolVersion = 1;

// --- caps every reader checks ---
constexpr size_t kMaxRoomName = 64;
constexpr size_t kMaxNickName = 64;
constexpr size_t kMaxGameVersion = 32;
constexpr size_t kMaxTemplateName = 64;
constexpr size_t kMaxPropertyText = 256;  // keys and values alike
constexpr size_t kMaxProperties = 16;
constexpr size_t kMaxEventBytes = 4096;  // the sum of an event's texts
constexpr size_t kMaxListTexts = 64;
constexpr size_t kMaxStreamValues = 64;
constexpr size_t kMaxStreamText = 256;
constexpr size_t kMaxMessageText = 256;  // failure reasons
constexpr int kMaxPlayersPerRoom = 16;
constexpr int kMaxEventCode = 199;
constexpr size_t kMaxViewsPerRoom = 256;
constexpr size_t kMaxRoomsListed = 100;
// A view id is actor * kViewRange + n with n in 1..kViewRange-1.
constexpr int kViewRange = 1000;
// The largest packet a client may send; the relay's ENet host refuses bigger ones.
constexpr size_t kMaxClientPacket = 16 * 1024;

enum class MessageKind : uint8_t {
  // client -> relay
  Hello = 1,              // gameVersion, nickName, properties
  CreateRoom = 2,         // roomName, options
  JoinRoom = 3,           // roomName
  JoinOrCreateRoom = 4,   // roomName, options
  JoinRandomRoom = 5,     // filter, maxPlayers (0 = any)
  LeaveRoom = 6,          //
  SetRoomProperties = 7,  // properties, setOpen, isOpen, setVisible, isVisible
  RaiseEvent = 8,         // event
  Instantiate = 9,        // view
  Serialize = 10,         // stream
  DestroyView = 11,       // viewId
  KeepAlive = 12,         //
  RequestRoomList = 13,   //
  // relay -> client
  Welcome = 64,                // (in the lobby of the client's game version)
  RoomList = 65,               // rooms
  JoinedRoom = 66,             // room, actor, players, views
  JoinFailed = 67,             // failure, error, text
  PlayerEntered = 68,          // player
  PlayerLeft = 69,             // actor, master
  MasterSwitched = 70,         // master
  RoomPropertiesChanged = 71,  // properties, setOpen, isOpen, setVisible, isVisible
  Event = 72,                  // event (sender stamped)
  Instantiated = 73,           // view (owner stamped)
  Streamed = 74,               // stream (sender stamped)
  ViewDestroyed = 75,          // viewId
  LeftRoom = 76,               //
};

using Properties = std::map<std::string, std::string>;

// One value of a serialize stream; the index is its wire tag.
using NetValue = std::variant<bool, int32_t, float, std::string, Vector3, Quaternion>;

struct RoomOptionsWire {
  uint8_t maxPlayers = 2;
  bool isOpen = true;
  bool isVisible = true;
  Properties customProperties;
  std::vector<std::string> lobbyProperties;  // keys of customProperties the lobby lists
};

struct RoomSummaryWire {
  std::string name;
  uint8_t playerCount = 0;
  uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  Properties lobbyProperties;
};

struct PlayerWire {
  int32_t actor = 0;
  std::string nickName;
  Properties properties;
};

struct ViewWire {
  int32_t viewId = 0;
  int32_t owner = 0;  // stamped by the relay
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
};

struct EventWire {
  uint8_t code = 0;
  int32_t sender = 0;  // stamped by the relay
  bool isList = false;
  std::vector<std::string> texts;  // one text unless isList
};

struct StreamWire {
  int32_t viewId = 0;
  int32_t sender = 0;  // stamped by the relay
  uint32_t sequence = 0;
  std::vector<NetValue> values;
};

// Why a join or create failed.
enum class JoinFailure : uint8_t { Named = 0, Random = 1, Create = 2 };
enum class JoinError : uint8_t {
  RoomFull = 1,
  RoomClosed = 2,
  RoomMissing = 3,
  NoMatch = 4,
  NameTaken = 5,
  TooManyRooms = 6,
  BadRequest = 7,
  AlreadyInRoom = 8,
};

// Every field any kind uses; a kind reads and writes only its own.
struct Message {
  MessageKind kind = MessageKind::KeepAlive;
  std::string gameVersion;
  std::string nickName;
  std::string roomName;
  Properties properties;
  RoomOptionsWire options;
  Properties filter;
  uint8_t maxPlayers = 0;
  bool setOpen = false, isOpen = false, setVisible = false, isVisible = false;
  EventWire event;
  ViewWire view;
  StreamWire stream;
  int32_t viewId = 0;
  int32_t actor = 0;
  int32_t master = 0;
  PlayerWire player;
  std::vector<PlayerWire> players;
  std::vector<ViewWire> views;
  std::vector<RoomSummaryWire> rooms;
  JoinFailure failure = JoinFailure::Named;
  JoinError error = JoinError::BadRequest;
  std::string text;
};

// The bytes of `message`. Fields over their caps are the caller's fault and
// would be refused by the reader; Encode writes them as given.
std::vector<uint8_t> Encode(const Message& message);
// The message in `data`, or none with `why` telling what was wrong.
std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* why);

// Whether `kind` is one a client may send to the relay.
bool IsClientKind(MessageKind kind);
// The first and last view id of `actor`'s range.
inline int FirstViewId(int actor) { return actor * kViewRange + 1; }
inline int LastViewId(int actor) { return actor * kViewRange + kViewRange - 1; }

}  // namespace rooms
