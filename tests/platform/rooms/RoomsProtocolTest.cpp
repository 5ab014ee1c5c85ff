/*
 * Checks the wire format from both sides: what Encode writes must read back unchanged, and bytes
 * that break a rule must be refused by Decode. Full supplies one message with its fields filled
 * in, which the tests encode as different kinds. The refusal tests then spoil a single thing,
 * either a field before encoding or a byte afterwards, so that a refusal can be traced to it.
 */
#include "platform/rooms/RoomsProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rooms;

namespace {

// Fields are filled whatever the kind, mostly with values unlike the defaults, so one that is
// written but lost in reading shows up when the message is encoded again. The values must also
// stay within the caps, or the round trip would fail for every kind that carries them.
Message Full(MessageKind kind) {
  Message m;
  m.kind = kind;
  m.gameVersion = "1";
  m.nickName = "Rex";
  m.roomName = "AbCdEfGhIj";
  m.properties = {{"m", "Map_1"}, {"t", ""}};
  m.options.maxPlayers = 2;
  m.options.isVisible = false;
  m.options.customProperties = {{"m", "Map_2"}};
  m.options.lobbyProperties = {"m"};
  m.filter = {{"m", "Map_3"}};
  m.maxPlayers = 2;
  m.setOpen = true;
  m.isVisible = true;
  // The list flag has to be true here, because an event of several texts without it is refused.
  m.event = {7, 3, true, {"1001", "True", ""}};
  m.view = {2001, 2, "MP_Car", {1, -2, 3.5f}, {0, 0.5f, 0, 0.5f}};
  // Six values of six different types, so that each of these is written and read at least once.
  m.stream = {2001, 2, 42, {true, int32_t(-5), 2.5f, std::string("dirt"), Vector3{1, 2, 3}, Quaternion{0, 0, 0, 1}}};
  m.viewId = 1003;
  m.actor = 2;
  m.master = 1;
  m.player = {2, "Rex", {{"avatar", "3"}}};
  m.players = {{1, "Ann", {}}, {2, "Rex", {{"a", "b"}}}};
  m.views = {m.view};
  m.rooms = {{"r1", 1, 2, true, true, {{"m", "Map_1"}}}};
  m.failure = JoinFailure::Random;
  m.error = JoinError::NoMatch;
  m.text = "no open room matches";
  return m;
}

std::vector<uint8_t> Bytes(const Message& m) { return Encode(m); }

}  // namespace

// Every kind reads back exactly as written; a re-encoding of what was read gives the same bytes.
TEST(RoomsProtocol, EveryKindRoundTrips) {
  // Goes through each value a kind byte can have. The known ones are 1 to 13 and 64 to 76, 26 in
  // all, and a new kind needs these ranges widened.
  for (int k = 0; k < 256; ++k) {
    Message m = Full(MessageKind(k));
    std::vector<uint8_t> bytes = Encode(m);
    std::string why;
    auto back = Decode(bytes.data(), bytes.size(), &why);
    const bool known = (k >= 1 && k <= 13) || (k >= 64 && k <= 76);
    ASSERT_EQ(back.has_value(), known) << "kind " << k << ": " << why;
    if (known) {
      EXPECT_EQ(Encode(*back), bytes) << "kind " << k;
    }
  }
  // Equal bytes do not show that a value landed in the right field with the right type, so a few
  // are read out here. std::get throws if the type is another.
  auto stream = Bytes(Full(MessageKind::Serialize));
  auto back = Decode(stream.data(), stream.size(), nullptr);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->stream.values.size(), 6u);
  EXPECT_EQ(std::get<std::string>(back->stream.values[3]), "dirt");
  EXPECT_EQ(std::get<Vector3>(back->stream.values[4]).z, 3.0f);
  EXPECT_EQ(back->stream.sequence, 42u);
}

// Every cut of a message, and every message with a byte too many, is refused.
TEST(RoomsProtocol, TruncatedOrPaddedMessagesAreRefused) {
  for (MessageKind kind : {MessageKind::Hello, MessageKind::JoinedRoom, MessageKind::Event, MessageKind::Streamed}) {
    std::vector<uint8_t> bytes = Encode(Full(kind));
    // Begins at length 0, so an empty message is covered, and stops one byte short of the whole.
    for (size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(Decode(bytes.data(), n, nullptr)) << int(kind) << " cut at " << n;
    bytes.push_back(0);
    std::string why;
    EXPECT_FALSE(Decode(bytes.data(), bytes.size(), &why));
    EXPECT_EQ(why, "bytes left after the message's last field");
  }
}

TEST(RoomsProtocol, FieldsOverTheirCapsAreRefused) {
  struct Case {
    const char* what;
    MessageKind kind;
    std::function<void(Message&)> spoil;
  };
  // The size of an event counts all its texts together: 4000 and 97 bytes make 4097, one over
  // 4096, though neither text alone reaches that.
  const std::vector<Case> cases = {
      {"room name of 65 bytes", MessageKind::JoinRoom, [](Message& m) { m.roomName = std::string(65, 'a'); }},
      {"property value of 257 bytes", MessageKind::SetRoomProperties,
       [](Message& m) { m.properties["k"] = std::string(257, 'v'); }},
      {"17 properties", MessageKind::Hello,
       [](Message& m) {
         for (int i = 0; i < 17; ++i) m.properties[std::to_string(i)] = "v";
       }},
      {"event of 4 kB and one byte", MessageKind::RaiseEvent,
       [](Message& m) { m.event.texts = {std::string(4000, 'a'), std::string(97, 'b')}; }},
      {"65 texts", MessageKind::RaiseEvent, [](Message& m) { m.event.texts.assign(65, "x"); }},
      {"event code 200", MessageKind::RaiseEvent, [](Message& m) { m.event.code = 200; }},
      {"one-text event with two texts", MessageKind::RaiseEvent, [](Message& m) { m.event.isList = false; }},
      {"17 players a room", MessageKind::CreateRoom, [](Message& m) { m.options.maxPlayers = 17; }},
      {"no players a room", MessageKind::CreateRoom, [](Message& m) { m.options.maxPlayers = 0; }},
      {"65 stream values", MessageKind::Serialize, [](Message& m) { m.stream.values.assign(65, int32_t(1)); }},
      {"a stream number that is not finite", MessageKind::Serialize,
       [](Message& m) { m.stream.values = {std::numeric_limits<float>::quiet_NaN()}; }},
  };
  for (const Case& c : cases) {
    Message m = Full(c.kind);
    c.spoil(m);
    std::vector<uint8_t> bytes = Encode(m);
    EXPECT_FALSE(Decode(bytes.data(), bytes.size(), nullptr)) << c.what;
  }
  // Bytes no writer makes: a flag of 2, an unknown value tag, a repeated key, another protocol version.
  std::vector<uint8_t> flag = Encode(Full(MessageKind::SetRoomProperties));
  // Relies on a flag being the last byte of this kind; a field added after it would move the
  // target.
  flag.back() = 2;
  EXPECT_FALSE(Decode(flag.data(), flag.size(), nullptr));
  Message one = Full(MessageKind::Serialize);
  one.stream.values = {true};
  std::vector<uint8_t> tag = Encode(one);
  // With true as the only value, the message ends in the tag and then one byte for the value, so
  // the tag is second from the end.
  tag[tag.size() - 2] = 9;
  EXPECT_FALSE(Decode(tag.data(), tag.size(), nullptr));
  Message twice = Full(MessageKind::Hello);
  twice.properties = {{"a", "1"}, {"b", "2"}};
  std::vector<uint8_t> dup = Encode(twice);
  // Counted from the end, the value "2" is the last byte and two more bytes lie between it and its
  // key, which puts "b" at size minus 4. This needs the properties to be the last field of Hello.
  dup[dup.size() - 4] = 'a';  // the second key becomes "a"
  std::string why;
  EXPECT_FALSE(Decode(dup.data(), dup.size(), &why));
  // The reason is checked too, since a byte changed in the wrong place could also be refused, but
  // for something else.
  EXPECT_EQ(why, "a property key appears twice");
  std::vector<uint8_t> version = Encode(Full(MessageKind::KeepAlive));
  // The first byte holds the protocol version.
  version[0] = 2;
  EXPECT_FALSE(Decode(version.data(), version.size(), nullptr));
}
