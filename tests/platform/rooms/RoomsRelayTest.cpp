// The relay's rules without a network: clients are peer numbers, time is
// whatever the test says, and every message the relay sends is recorded.

#include "platform/log.h"
#include "rooms/RoomsRelay.h"

#include <gtest/gtest.h>

#include <map>

using namespace rooms;

namespace {

class RelayTest : public ::testing::Test {
 protected:
  RelayTest()
      : relay(RoomsRelay::Transport{[this](RoomsRelay::PeerId p, const std::vector<uint8_t>& b, bool) {
                                      auto m = Decode(b.data(), b.size(), nullptr);
                                      ASSERT_TRUE(m) << "the relay sent a message it would not read back";
                                      inbox[p].push_back(*m);
                                    },
                                    [this](RoomsRelay::PeerId p) { dropped.push_back(p); }},
              Limits()) {}

  static RoomsRelay::Limits Limits() {
    RoomsRelay::Limits l;
    l.maxRooms = 3;
    l.messagesPerSecond = 20;
    l.burstSeconds = 1;
    return l;
  }

  void Send(RoomsRelay::PeerId p, const Message& m) {
    auto bytes = Encode(m);
    relay.Received(p, bytes.data(), bytes.size(), now);
  }
  void Hello(RoomsRelay::PeerId p, const std::string& version = "1") {
    relay.Connected(p, now);
    Message m;
    m.kind = MessageKind::Hello;
    m.gameVersion = version;
    m.nickName = "p" + std::to_string(p);
    Send(p, m);
  }
  void Create(RoomsRelay::PeerId p, const std::string& name, int maxPlayers = 2, Properties props = {},
              bool open = true, bool visible = true) {
    Message m;
    m.kind = MessageKind::CreateRoom;
    m.roomName = name;
    m.options.maxPlayers = uint8_t(maxPlayers);
    m.options.customProperties = props;
    for (auto& [k, v] : props) m.options.lobbyProperties.push_back(k);
    m.options.isOpen = open;
    m.options.isVisible = visible;
    Send(p, m);
  }
  void Simple(RoomsRelay::PeerId p, MessageKind kind, const std::string& name = "") {
    Message m;
    m.kind = kind;
    m.roomName = name;
    Send(p, m);
  }
  void Random(RoomsRelay::PeerId p, Properties filter = {}, int maxPlayers = 0) {
    Message m;
    m.kind = MessageKind::JoinRandomRoom;
    m.filter = filter;
    m.maxPlayers = uint8_t(maxPlayers);
    Send(p, m);
  }
  // The last message of `kind` peer p got, if any.
  const Message* Last(RoomsRelay::PeerId p, MessageKind kind) {
    for (auto it = inbox[p].rbegin(); it != inbox[p].rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }
  int Count(RoomsRelay::PeerId p, MessageKind kind) {
    int n = 0;
    for (auto& m : inbox[p]) n += m.kind == kind;
    return n;
  }

  double now = 100;
  std::map<RoomsRelay::PeerId, std::vector<Message>> inbox;
  std::vector<RoomsRelay::PeerId> dropped;
  RoomsRelay relay;
};

}  // namespace

// Actors count from 1 in order of entry and are never reused; the lowest
// present is the master and the role moves when it leaves.
TEST_F(RelayTest, ActorsAndMasterFollowEntryOrder) {
  for (RoomsRelay::PeerId p : {1u, 2u, 3u, 4u}) Hello(p);
  Create(1, "race", 3);
  Simple(2, MessageKind::JoinRoom, "race");
  Simple(3, MessageKind::JoinRoom, "race");
  EXPECT_EQ(Last(3, MessageKind::JoinedRoom)->actor, 3);
  EXPECT_EQ(Last(3, MessageKind::JoinedRoom)->master, 1);
  EXPECT_EQ(Last(3, MessageKind::JoinedRoom)->players.size(), 3u);

  Simple(1, MessageKind::LeaveRoom);
  EXPECT_EQ(Last(2, MessageKind::PlayerLeft)->actor, 1);
  EXPECT_EQ(Last(2, MessageKind::MasterSwitched)->master, 2);
  EXPECT_EQ(Last(3, MessageKind::MasterSwitched)->master, 2);
  EXPECT_TRUE(Last(1, MessageKind::LeftRoom));
  EXPECT_TRUE(Last(1, MessageKind::RoomList)) << "the leaver is back in the lobby";

  Simple(4, MessageKind::JoinRoom, "race");
  EXPECT_EQ(Last(4, MessageKind::JoinedRoom)->actor, 4) << "actor 1 is not given out again";
  // A non-master leaving moves nothing.
  const int switches = Count(2, MessageKind::MasterSwitched);
  relay.Disconnected(3);
  EXPECT_EQ(Count(2, MessageKind::MasterSwitched), switches);
  EXPECT_EQ(Last(2, MessageKind::PlayerLeft)->actor, 3);
  // A new connection under a number in use replaces the old one, which leaves its room.
  relay.Connected(4, now);
  EXPECT_EQ(Last(2, MessageKind::PlayerLeft)->actor, 4);
}

TEST_F(RelayTest, JoinRulesForFullClosedHiddenFilteredAndOtherVersions) {
  for (RoomsRelay::PeerId p = 1; p <= 8; ++p) Hello(p, p == 8 ? "2" : "1");
  Create(1, "full", 1, {{"m", "Map_1"}});
  Create(2, "closed", 2, {{"m", "Map_1"}}, false);
  EXPECT_TRUE(Last(2, MessageKind::JoinedRoom)) << "the creator enters its closed room";
  Create(3, "hidden", 2, {{"m", "Map_1"}}, true, false);

  Simple(4, MessageKind::JoinRoom, "full");
  EXPECT_EQ(Last(4, MessageKind::JoinFailed)->error, JoinError::RoomFull);
  Simple(4, MessageKind::JoinRoom, "closed");
  EXPECT_EQ(Last(4, MessageKind::JoinFailed)->error, JoinError::RoomClosed);
  Simple(4, MessageKind::JoinRoom, "nowhere");
  EXPECT_EQ(Last(4, MessageKind::JoinFailed)->error, JoinError::RoomMissing);
  Random(4);
  EXPECT_EQ(Last(4, MessageKind::JoinFailed)->failure, JoinFailure::Random) << "full, closed and hidden rooms are skipped";
  Create(4, "overflow");
  EXPECT_EQ(Last(4, MessageKind::JoinFailed)->error, JoinError::TooManyRooms);

  // Hidden rooms are joined by name only.
  Simple(5, MessageKind::JoinRoom, "hidden");
  EXPECT_EQ(Last(5, MessageKind::JoinedRoom)->roomName, "hidden");
  relay.Disconnected(5);
  relay.Disconnected(1);
  relay.Disconnected(2);

  // The filter on "m" matches only rooms of that map, and the player count must match when given.
  Create(6, "map2", 2, {{"m", "Map_2"}});
  Random(7, {{"m", "Map_1"}});
  EXPECT_EQ(Last(7, MessageKind::JoinFailed)->error, JoinError::NoMatch);
  Random(7, {{"m", "Map_2"}}, 3);
  EXPECT_EQ(Last(7, MessageKind::JoinFailed)->error, JoinError::NoMatch);
  Random(7, {{"m", "Map_2"}}, 2);
  EXPECT_EQ(Last(7, MessageKind::JoinedRoom)->roomName, "map2");

  // Another game version neither sees nor joins the room.
  Simple(8, MessageKind::JoinRoom, "hidden");
  EXPECT_EQ(Last(8, MessageKind::JoinFailed)->error, JoinError::RoomMissing);
  EXPECT_TRUE(Last(8, MessageKind::RoomList)->rooms.empty());
  Simple(8, MessageKind::JoinOrCreateRoom, "map2");
  ASSERT_TRUE(Last(8, MessageKind::JoinedRoom)) << "a room of its own version, under the same name";
  EXPECT_EQ(Last(8, MessageKind::JoinedRoom)->actor, 1);
}

// The sender of an event and the owner of a view are the relay's knowledge, never the message's claim.
TEST_F(RelayTest, SendersAndOwnersAreStampedAndChecked) {
  LogCapture logs;
  Hello(1);
  Hello(2);
  Create(1, "race");
  Simple(2, MessageKind::JoinRoom, "race");

  Message event;
  event.kind = MessageKind::RaiseEvent;
  event.event = {5, 1, false, {"2001"}};  // claims to come from actor 1
  Send(2, event);
  for (RoomsRelay::PeerId p : {1u, 2u}) {
    ASSERT_TRUE(Last(p, MessageKind::Event)) << "also the sender gets it";
    EXPECT_EQ(Last(p, MessageKind::Event)->event.sender, 2);
  }

  Message view;
  view.kind = MessageKind::Instantiate;
  view.view = {1001, 1, "MP_Car", {}, {}};  // actor 1's range, sent by actor 2
  Send(2, view);
  EXPECT_FALSE(Last(1, MessageKind::Instantiated));
  EXPECT_TRUE(logs.Contains("outside its range"));
  view.view = {2001, 1, "MP_Car", {}, {}};
  Send(2, view);
  ASSERT_TRUE(Last(1, MessageKind::Instantiated));
  EXPECT_EQ(Last(1, MessageKind::Instantiated)->view.owner, 2);
  EXPECT_FALSE(Last(2, MessageKind::Instantiated)) << "the owner made it itself";

  Message stream;
  stream.kind = MessageKind::Serialize;
  stream.stream = {2001, 0, 1, {int32_t(1)}};
  Send(1, stream);  // not actor 1's object
  EXPECT_FALSE(Last(2, MessageKind::Streamed));
  Send(2, stream);
  EXPECT_EQ(Last(1, MessageKind::Streamed)->stream.sender, 2);

  // A later joiner gets the object, and it goes when its owner goes.
  Simple(1, MessageKind::LeaveRoom);
  Hello(3);
  Simple(3, MessageKind::JoinRoom, "race");
  ASSERT_EQ(Last(3, MessageKind::JoinedRoom)->views.size(), 1u);
  relay.Disconnected(2);
  EXPECT_EQ(Last(3, MessageKind::ViewDestroyed)->viewId, 2001);
  EXPECT_EQ(Last(3, MessageKind::PlayerLeft)->actor, 2);
}

// A malformed message, a relay-only kind or silence drops that client alone;
// a flood only loses the flooder's own messages.
TEST_F(RelayTest, BadClientsAreDroppedAndFloodsCapped) {
  LogCapture logs;
  for (RoomsRelay::PeerId p : {1u, 2u, 3u}) Hello(p);
  Create(1, "race", 3);
  Simple(2, MessageKind::JoinRoom, "race");
  Simple(3, MessageKind::JoinRoom, "race");

  const uint8_t junk[] = {kProtocolVersion, uint8_t(MessageKind::JoinRoom), 200, 0, 'x'};
  relay.Received(3, junk, sizeof junk, now);
  EXPECT_EQ(dropped, std::vector<RoomsRelay::PeerId>{3});
  EXPECT_TRUE(logs.Contains("client 3 dropped: malformed message"));
  EXPECT_EQ(Last(1, MessageKind::PlayerLeft)->actor, 3);

  relay.Connected(4, now);
  Simple(4, MessageKind::JoinRoom, "race");
  EXPECT_EQ(dropped.back(), 4u) << "no word before hello";
  Hello(5);
  Message forged;
  forged.kind = MessageKind::Event;
  Send(5, forged);
  EXPECT_EQ(dropped.back(), 5u) << "a client may not send what only the relay sends";

  Message event;
  event.kind = MessageKind::RaiseEvent;
  event.event = {1, 0, false, {"x"}};
  for (int i = 0; i < 100; ++i) Send(2, event);
  EXPECT_LT(Count(1, MessageKind::Event), 30) << "a burst over the allowance is dropped";
  EXPECT_TRUE(logs.Contains("sends faster than allowed"));
  now += 1;
  const int before = Count(1, MessageKind::Event);
  Send(2, event);
  EXPECT_EQ(Count(1, MessageKind::Event), before + 1) << "the allowance refills with time";

  // Liveness: actor 2 keeps talking, actor 1 falls silent and is dropped.
  now += 9;
  Simple(2, MessageKind::KeepAlive);
  now += 2;
  relay.Sweep(now);
  EXPECT_EQ(dropped.back(), 1u);
  EXPECT_EQ(Last(2, MessageKind::PlayerLeft)->actor, 1);
  EXPECT_EQ(Last(2, MessageKind::MasterSwitched)->master, 2);
  EXPECT_EQ(relay.ClientCount(), 1u);
}
