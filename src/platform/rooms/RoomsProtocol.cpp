/*
 * Turns a Message into bytes and back. A packet is a version byte, a kind byte and then the fields
 * of that kind, with numbers in little-endian order. Encode and Decode both run FieldsOf, a
 * template that visits the fields with either a Writer, which appends them, or a Reader, which
 * checks and extracts them. The limits are enforced on the reading side: the Reader remembers its
 * first failure, and Decode then refuses the whole message.
 */
#include "platform/rooms/RoomsProtocol.h"

#include <cmath>
#include <cstring>

namespace rooms {
namespace {

// Both directions walk the same field list (FieldsOf), so the writer and the
// reader can never disagree on the order of a kind's fields.
class Writer {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  // Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void Int(int32_t& v) { U32(uint32_t(v)); }
  void UInt(uint32_t& v) { U32(v); }
  void Byte(uint8_t& v) { U8(v); }
  void Flag(bool& v) { U8(v ? 1 : 0); }
  // Sends the bit pattern of the float; memcpy is the well-defined way to get at it.
  void Float(float& v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  // The field's cap is not applied here. The text is cut only at 65535 bytes, the most its
  // two-byte length can state.
  void Text(std::string& s, size_t) {
    size_t n = std::min<size_t>(s.size(), 0xFFFF);
    U16(uint16_t(n));
    bytes.insert(bytes.end(), s.begin(), s.begin() + n);
  }
  // The count takes one byte. The cap is left to the Reader, which RoomsClient::Queue runs over
  // the encoded bytes before anything is sent.
  bool Count(size_t& n, size_t) {
    U8(uint8_t(std::min<size_t>(n, 255)));
    return true;
  }
  bool Tag(uint8_t& t, uint8_t) {
    U8(t);
    return true;
  }
  // Fail and Ok exist so that the shared templates compile for both directions; writing has no
  // failure state.
  void Fail(const char*) {}
  bool Ok() const { return true; }
  // Lets the templates choose with if constexpr the steps that only one direction needs.
  static constexpr bool reading = false;
};

// Failure is sticky: once why is set, Need refuses every further read and the number reads return
// 0. The field functions can therefore run on without checking each step, and Decode asks once at
// the end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : at(data), end(data + size) {}
  const uint8_t* at;
  // One past the last byte; at never moves beyond it.
  const uint8_t* end;
  const char* why = nullptr;

  bool Need(size_t n) {
    if (why) return false;
    // Compares with the bytes that remain instead of moving the pointer first, so a large n cannot
    // carry it past the buffer.
    if (size_t(end - at) < n) {
      why = "message ends inside a field";
      return false;
    }
    return true;
  }
  uint8_t U8() {
    if (!Need(1)) return 0;
    return *at++;
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    uint16_t v = uint16_t(at[0] | (at[1] << 8));
    at += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    // Each byte is widened before the shift, so the top one does not shift into the sign bit of an
    // int.
    uint32_t v = uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
    at += 4;
    return v;
  }
  void Int(int32_t& v) { v = int32_t(U32()); }
  void UInt(uint32_t& v) { v = U32(); }
  void Byte(uint8_t& v) { v = U8(); }
  void Flag(bool& v) {
    uint8_t b = U8();
    // Other values are refused rather than read as true, so a flag has just one encoding for each
    // state.
    if (b > 1) Fail("a flag is neither 0 nor 1");
    v = b == 1;
  }
  void Float(float& v) {
    uint32_t bits = U32();
    std::memcpy(&v, &bits, 4);
    // Keeps NaN and infinities out of positions, rotations and streamed values.
    if (!std::isfinite(v)) Fail("a number is not finite");
  }
  void Text(std::string& s, size_t cap) {
    uint16_t n = U16();
    // The stated length is tested against the cap first and the remaining bytes second, before
    // anything is copied.
    if (n > cap) return Fail("a text is longer than its field allows");
    if (!Need(n)) return;
    s.assign(reinterpret_cast<const char*>(at), n);
    at += n;
  }
  // Returns false on any failure so far, so callers do not size a list from a count that was
  // refused.
  bool Count(size_t& n, size_t cap) {
    n = U8();
    if (n > cap) Fail("a list holds more items than allowed");
    return !why;
  }
  bool Tag(uint8_t& t, uint8_t limit) {
    t = U8();
    // The limit is exclusive: with 6 types, tags 0 to 5 pass.
    if (t >= limit) Fail("a stream value has an unknown type");
    return !why;
  }
  void Fail(const char* reason) {
    // Keeps the first reason, as later failures are usually only its consequences.
    if (!why) why = reason;
  }
  bool Ok() const { return !why; }
  static constexpr bool reading = true;
};

template <typename IO>
void PropertiesOf(IO& io, Properties& map) {
  size_t n = map.size();
  if (!io.Count(n, kMaxProperties)) return;
  if constexpr (IO::reading) {
    for (size_t i = 0; i < n && io.Ok(); ++i) {
      std::string k, v;
      io.Text(k, kMaxPropertyText);
      io.Text(v, kMaxPropertyText);
      // emplace does not insert a key that is already there, so a repeated key refuses the message
      // instead of one value silently winning.
      if (io.Ok() && !map.emplace(std::move(k), std::move(v)).second) io.Fail("a property key appears twice");
    }
  } else {
    for (auto& [k, v] : map) {
      // Map keys are const and Text takes a plain reference, so the key is copied first.
      std::string key = k;
      io.Text(key, kMaxPropertyText);
      io.Text(v, kMaxPropertyText);
    }
  }
}

// Writes or reads a count and then each item through the given function. When reading, the list is
// resized only after Count has accepted the number, so a packet cannot ask for more than cap
// items.
template <typename IO, typename T, typename Each>
void ListOf(IO& io, std::vector<T>& list, size_t cap, Each each) {
  size_t n = list.size();
  if (!io.Count(n, cap)) return;
  if constexpr (IO::reading) list.resize(n);
  for (size_t i = 0; i < n && io.Ok(); ++i) each(list[i]);
}

template <typename IO>
void VectorOf(IO& io, Vector3& v) {
  io.Float(v.x);
  io.Float(v.y);
  io.Float(v.z);
}

template <typename IO>
void QuaternionOf(IO& io, Quaternion& q) {
  io.Float(q.x);
  io.Float(q.y);
  io.Float(q.z);
  io.Float(q.w);
}

template <typename IO>
void OptionsOf(IO& io, RoomOptionsWire& o) {
  io.Byte(o.maxPlayers);
  // Checked only when reading; the sender clamps the value beforehand in ToWire.
  if constexpr (IO::reading)
    if (o.maxPlayers < 1 || o.maxPlayers > kMaxPlayersPerRoom) io.Fail("a room's player count is out of range");
  io.Flag(o.isOpen);
  io.Flag(o.isVisible);
  PropertiesOf(io, o.customProperties);
  ListOf(io, o.lobbyProperties, kMaxProperties, [&](std::string& k) { io.Text(k, kMaxPropertyText); });
}

template <typename IO>
void PlayerOf(IO& io, PlayerWire& p) {
  io.Int(p.actor);
  io.Text(p.nickName, kMaxNickName);
  PropertiesOf(io, p.properties);
}

template <typename IO>
void ViewOf(IO& io, ViewWire& v) {
  io.Int(v.viewId);
  io.Int(v.owner);
  io.Text(v.templateName, kMaxTemplateName);
  VectorOf(io, v.position);
  QuaternionOf(io, v.rotation);
}

template <typename IO>
void EventOf(IO& io, EventWire& e) {
  io.Byte(e.code);
  if constexpr (IO::reading)
    if (e.code > kMaxEventCode) io.Fail("an event code is above 199");
  io.Int(e.sender);
  io.Flag(e.isList);
  // Each text may be as long as the whole limit, so the sum is checked too: under a 4 kB limit two
  // texts of 3000 bytes pass singly but fail together.
  size_t total = 0;
  ListOf(io, e.texts, kMaxListTexts, [&](std::string& t) {
    io.Text(t, kMaxEventBytes);
    total += t.size();
  });
  if constexpr (IO::reading) {
    if (total > kMaxEventBytes) io.Fail("an event's content is longer than 4 kB");
    // An event that is not a list must hold exactly one text, so a receiver can take the first
    // without checking.
    if (!e.isList && e.texts.size() != 1 && io.Ok()) io.Fail("a one-text event does not hold one text");
  }
}

template <typename IO>
void StreamOf(IO& io, StreamWire& s) {
  io.Int(s.viewId);
  io.Int(s.sender);
  io.UInt(s.sequence);
  ListOf(io, s.values, kMaxStreamValues, [&](NetValue& v) {
    // The variant's index is its type tag on the wire. When reading, this first value is only a
    // placeholder that Tag overwrites.
    uint8_t tag = uint8_t(v.index());
    if (!io.Tag(tag, uint8_t(std::variant_size_v<NetValue>))) return;
    if constexpr (IO::reading) {
      // Puts an empty value of the tagged type into the variant, so that the visit below reads the
      // matching field. The cases must follow the order of NetValue's alternatives, because the
      // writer sends index().
      switch (tag) {
        case 0: v = false; break;
        case 1: v = int32_t(0); break;
        case 2: v = 0.0f; break;
        case 3: v = std::string(); break;
        case 4: v = Vector3{}; break;
        default: v = Quaternion{}; break;
      }
    }
    std::visit(
        [&](auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, bool>) io.Flag(x);
          else if constexpr (std::is_same_v<T, int32_t>) io.Int(x);
          else if constexpr (std::is_same_v<T, float>) io.Float(x);
          else if constexpr (std::is_same_v<T, std::string>) io.Text(x, kMaxStreamText);
          else if constexpr (std::is_same_v<T, Vector3>) VectorOf(io, x);
          else QuaternionOf(io, x);
        },
        v);
  });
}

// All four flags are sent each time; a value counts only if its set flag is true.
template <typename IO>
void FlagsOf(IO& io, Message& m) {
  io.Flag(m.setOpen);
  io.Flag(m.isOpen);
  io.Flag(m.setVisible);
  io.Flag(m.isVisible);
}

template <typename IO>
void RoomSummaryOf(IO& io, RoomSummaryWire& r) {
  io.Text(r.name, kMaxRoomName);
  io.Byte(r.playerCount);
  io.Byte(r.maxPlayers);
  io.Flag(r.isOpen);
  io.Flag(r.isVisible);
  PropertiesOf(io, r.lobbyProperties);
}

// The fields of each kind, in wire order. False for a kind this format does not know.
template <typename IO>
bool FieldsOf(IO& io, Message& m) {
  // Kinds that share a case have the same layout, a request and the message that passes it on for
  // example. There is no default, so an unknown kind byte falls through to the final return.
  switch (m.kind) {
    case MessageKind::Hello:
      io.Text(m.gameVersion, kMaxGameVersion);
      io.Text(m.nickName, kMaxNickName);
      PropertiesOf(io, m.properties);
      return true;
    case MessageKind::CreateRoom:
    case MessageKind::JoinOrCreateRoom:
      io.Text(m.roomName, kMaxRoomName);
      OptionsOf(io, m.options);
      return true;
    case MessageKind::JoinRoom: io.Text(m.roomName, kMaxRoomName); return true;
    case MessageKind::JoinRandomRoom:
      PropertiesOf(io, m.filter);
      io.Byte(m.maxPlayers);
      return true;
    // These kinds are complete with their two header bytes.
    case MessageKind::LeaveRoom:
    case MessageKind::KeepAlive:
    case MessageKind::RequestRoomList:
    case MessageKind::Welcome:
    case MessageKind::LeftRoom: return true;
    case MessageKind::SetRoomProperties:
    case MessageKind::RoomPropertiesChanged:
      PropertiesOf(io, m.properties);
      FlagsOf(io, m);
      return true;
    case MessageKind::RaiseEvent:
    case MessageKind::Event: EventOf(io, m.event); return true;
    case MessageKind::Instantiate:
    case MessageKind::Instantiated: ViewOf(io, m.view); return true;
    case MessageKind::Serialize:
    case MessageKind::Streamed: StreamOf(io, m.stream); return true;
    case MessageKind::DestroyView:
    case MessageKind::ViewDestroyed: io.Int(m.viewId); return true;
    case MessageKind::RoomList:
      ListOf(io, m.rooms, kMaxRoomsListed, [&](RoomSummaryWire& r) { RoomSummaryOf(io, r); });
      return true;
    case MessageKind::JoinedRoom:
      io.Text(m.roomName, kMaxRoomName);
      OptionsOf(io, m.options);
      io.Int(m.actor);
      io.Int(m.master);
      ListOf(io, m.players, size_t(kMaxPlayersPerRoom), [&](PlayerWire& p) { PlayerOf(io, p); });
      {
        // Up to kMaxViewsPerRoom views: a u16 count, as 256 does not fit a u8.
        size_t n = m.views.size();
        if constexpr (IO::reading) {
          n = io.U16();
          // Tested before the resize, so a refused count allocates nothing.
          if (n > kMaxViewsPerRoom) io.Fail("a room holds more views than allowed");
          // True because the kind itself is known; Decode learns of the failure from the Reader.
          if (!io.Ok()) return true;
          m.views.resize(n);
        } else {
          io.U16(uint16_t(n));
        }
        for (size_t i = 0; i < n && io.Ok(); ++i) ViewOf(io, m.views[i]);
      }
      return true;
    case MessageKind::JoinFailed: {
      // Byte needs a uint8_t reference, which an enum cannot give, so both values pass through
      // locals. When writing they hold the real values; when reading they are overwritten.
      uint8_t failure = uint8_t(m.failure), error = uint8_t(m.error);
      io.Byte(failure);
      io.Byte(error);
      io.Text(m.text, kMaxMessageText);
      if constexpr (IO::reading) {
        if (failure > uint8_t(JoinFailure::Create)) io.Fail("an unknown join failure");
        // Error codes start at 1, so a zero is refused.
        if (error < 1 || error > uint8_t(JoinError::AlreadyInRoom)) io.Fail("an unknown join error");
        m.failure = JoinFailure(failure);
        m.error = JoinError(error);
      }
      return true;
    }
    case MessageKind::PlayerEntered: PlayerOf(io, m.player); return true;
    case MessageKind::PlayerLeft:
      io.Int(m.actor);
      io.Int(m.master);
      return true;
    case MessageKind::MasterSwitched: io.Int(m.master); return true;
  }
  return false;
}

}  // namespace

// Does not judge the message: an oversized field is still encoded and is refused when read back.
std::vector<uint8_t> Encode(const Message& message) {
  Writer w;
  w.U8(kProtocolVersion);
  w.U8(uint8_t(message.kind));
  Message copy = message;  // FieldsOf takes fields by reference for both directions
  FieldsOf(w, copy);
  // The move is needed because bytes is a member of w; returning it plainly would copy the vector.
  return std::move(w.bytes);
}

// Returns a message only if every byte was accounted for. On refusal it returns nothing and puts
// the reason into why, which may be null.
std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<Message> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (data == nullptr || size < 2) return refuse("message shorter than its header");
  if (data[0] != kProtocolVersion) return refuse("unknown protocol version");
  Reader r(data + 2, size - 2);
  Message m;
  m.kind = MessageKind(data[1]);
  if (!FieldsOf(r, m)) return refuse("unknown message kind");
  if (!r.Ok()) return refuse(r.why);
  // Surplus bytes mean that sender and reader disagree about the layout, so the fields already
  // read are not used either.
  if (r.at != r.end) return refuse("bytes left after the message's last field");
  return m;
}

// Relies on the client's kinds lying in one unbroken run from Hello to RequestRoomList, so a new
// client kind must be numbered between them.
bool IsClientKind(MessageKind kind) {
  return uint8_t(kind) >= uint8_t(MessageKind::Hello) && uint8_t(kind) <= uint8_t(MessageKind::RequestRoomList);
}

}  // namespace rooms
