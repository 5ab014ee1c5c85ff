// Two (or three) players over a real relay on loopback, in this process.

#include "platform/log.h"
#include "platform/rooms/Enet.h"
#include "platform/rooms/RoomsProtocol.h"
#include "platform/rooms/ScriptedPeer.h"
#include "rooms/RoomsServer.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

using namespace rooms;

namespace {

// Checks what players see of each other when their traffic passes through a running relay. SetUp
// starts a new server for each fixture test, and Peer connects a scripted player to its port, so
// rooms and actor numbers begin afresh. A test then acts through one player's client and waits
// until the effect shows in another's log, events or room state, because the change has to travel
// through the relay first. VanishAfterJoining works below the client and speaks the protocol over
// raw ENet. The last test stands outside the fixture and lets the client start its own relay.
class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    RoomsServer::Options options;
    options.limits.livenessSeconds = 1;  // quick vanishing in tests; clients keep alive more often
    ASSERT_TRUE(server.Start(options, nullptr));
  }
  void TearDown() override {
    // The players go before the server stops, so no client of this test outlives the relay it
    // talks to.
    peers.clear();
    server.Stop();
    MainThread::Clear();
  }
  // The returned reference stays good when later calls grow the vector, because the vector holds
  // pointers and the peers themselves do not move. The check inside is an EXPECT since an ASSERT
  // cannot be used in a function that returns a value, so a test runs on even with a peer that
  // reached no lobby.
  ScriptedPeer& Peer(const std::string& nick, const std::string& version = "1") {
    peers.push_back(std::make_unique<ScriptedPeer>(server.Port(), 0.2));
    EXPECT_TRUE(peers.back()->Connect(nick, version)) << nick << " reached no lobby";
    return *peers.back();
  }

  RoomsServer server;
  std::vector<std::unique_ptr<ScriptedPeer>> peers;
};

// A raw ENet connection that says hello and joins, then vanishes without a goodbye, as a killed process does.
void VanishAfterJoining(int port, const std::string& room) {
  // An ASSERT here leaves only this helper; the calling test goes on and fails at its own next
  // wait. The view id and the sender expected later suppose that this connection becomes actor 2,
  // so exactly one player must have joined the room before.
  ASSERT_TRUE(EnsureEnet());
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = uint16_t(port);
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  auto send = [&](const Message& m) {
    auto b = Encode(m);
    // ENet copies the bytes into the packet, so the local buffer may go at once. Reliable packets
    // on one channel arrive in the order sent, which puts the hello before the join and the join
    // before the car and the event.
    enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
  };
  ENetEvent ev;
  bool joined = false;
  // Each quiet round waits 2 ms, so without an answer the loop gives up after about 4 seconds.
  for (int i = 0; i < 2000 && !joined; ++i) {
    if (enet_host_service(host, &ev, 2) <= 0) continue;
    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
      Message hello;
      hello.kind = MessageKind::Hello;
      hello.gameVersion = "1";
      send(hello);
      Message join;
      join.kind = MessageKind::JoinRoom;
      join.roomName = room;
      send(join);
      Message car;
      car.kind = MessageKind::Instantiate;
      car.view = {2001, 0, "MP_Car", {}, {}};
      send(car);
      // A forged sender: the relay stamps actor 2 over it.
      Message forged;
      forged.kind = MessageKind::RaiseEvent;
      forged.event = {4, 1, false, {"forged"}};
      send(forged);
    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
      auto m = Decode(ev.packet->data, ev.packet->dataLength, nullptr);
      // Other kinds of message leave this false and the loop goes on; the first JoinedRoom ends
      // it.
      joined = m && m->kind == MessageKind::JoinedRoom;
      enet_packet_destroy(ev.packet);
    }
  }
  // Nothing services this host after the loop, so whatever is still queued has to go out now.
  enet_host_flush(host);
  ASSERT_TRUE(joined);
  enet_host_destroy(host);  // no disconnect is sent
}

}  // namespace

TEST_F(RoomsTest, RandomJoinCreatesThenJoinsAndBothAgreeOnActorsAndMaster) {
  ScriptedPeer& a = Peer("Ann");
  ScriptedPeer& b = Peer("Ben");
  // No room exists yet, so the random join must fail with NoMatch before Ann creates one.
  ASSERT_FALSE(a.JoinRandom());
  EXPECT_EQ(a.lastFailure, int(JoinError::NoMatch));
  RoomOptions options;
  // The key is also listed in lobbyProperties, and Ben's random join filters on the same key and
  // value. maxPlayers keeps its default, and the RoomFull expected of the third player relies on
  // that being two.
  options.customProperties = {{"m", "MP_Map_1"}};
  options.lobbyProperties = {"m"};
  ASSERT_TRUE(a.Create("AbCdEfGhIj", options));
  ASSERT_TRUE(b.JoinRandom({{"m", "MP_Map_1"}}, 2));
  // Ben's join having succeeded does not mean Ann has heard of it, so her copy of the room is
  // compared only after this.
  ASSERT_TRUE(a.WaitSaw("entered 2"));

  for (ScriptedPeer* p : {&a, &b}) {
    const RoomState* room = p->client->CurrentRoom();
    ASSERT_EQ(room->PlayerCount(), 2);
    EXPECT_EQ(room->name, "AbCdEfGhIj");
    EXPECT_EQ(room->customProperties.at("m"), "MP_Map_1");
    EXPECT_EQ(room->masterActor, 1);
    EXPECT_EQ(room->players[0].nickName, "Ann");
    EXPECT_EQ(room->players[1].nickName, "Ben");
  }
  EXPECT_EQ(a.client->LocalActorNumber(), 1);
  EXPECT_EQ(b.client->LocalActorNumber(), 2);
  EXPECT_TRUE(a.client->IsMasterClient());
  EXPECT_FALSE(b.client->IsMasterClient());

  // A third player cannot join the full room by name.
  ScriptedPeer& c = Peer("Cid");
  EXPECT_FALSE(c.Join("AbCdEfGhIj"));
  EXPECT_TRUE(c.Saw("join failed"));
  EXPECT_EQ(c.lastFailure, int(JoinError::RoomFull));
  // A closed room is not joined at random; the master's change reaches everyone.
  a.client->SetRoomOpen(false);
  a.client->SetRoomVisible(false);
  ASSERT_TRUE(WaitFor([&] { return !b.client->CurrentRoom()->isOpen; }));
  // Ben's leaving frees a place, so the refusal that follows comes from the room being closed and
  // hidden, not from it being full.
  b.client->LeaveRoom();
  ASSERT_TRUE(b.WaitSaw("left room"));
  EXPECT_FALSE(c.JoinRandom());

  // The master leaving moves the role.
  a.client->SetRoomOpen(true);
  ASSERT_TRUE(WaitFor([&] { return a.client->CurrentRoom()->isOpen; }));
  // The room is open again but still hidden, and a join by name works all the same. Cid becomes
  // actor 3, not 2: a number is not given out again after its player leaves, and the earlier
  // refused join used none up.
  ASSERT_TRUE(c.Join("AbCdEfGhIj"));
  EXPECT_EQ(c.client->LocalActorNumber(), 3);
  a.client->Disconnect();
  ASSERT_TRUE(c.WaitSaw("master 3"));
  EXPECT_TRUE(c.Saw("left 1"));
  EXPECT_TRUE(c.client->IsMasterClient());
  EXPECT_TRUE(a.WaitSaw("disconnected"));
}

TEST_F(RoomsTest, ClientsOfDifferentVersionsNeverMeet) {
  ScriptedPeer& a = Peer("Ann", "1");
  ScriptedPeer& b = Peer("Ben", "2");
  ASSERT_TRUE(a.Create("race", {}));
  EXPECT_FALSE(b.JoinRandom());
  EXPECT_FALSE(b.Join("race"));
  EXPECT_EQ(b.lastFailure, int(JoinError::RoomMissing));
  // The name is taken only among players of version 1, so this makes a second "race" with Ben
  // alone in it.
  b.client->JoinOrCreateRoom("race", {});
  ASSERT_TRUE(WaitFor([&] { return b.client->InRoom(); }));
  EXPECT_EQ(b.client->CurrentRoom()->PlayerCount(), 1);
}

// Events reach every member, the sender too, in one order, with the relay's
// sender; a forged sender is replaced.
TEST_F(RoomsTest, EventsReachEveryoneInOneOrderWithTheStampedSender) {
  ScriptedPeer& a = Peer("Ann");
  ScriptedPeer& b = Peer("Ben");
  ASSERT_TRUE(a.Create("race", {}));
  ASSERT_TRUE(b.Join("race"));
  // Ann sends the odd codes and Ben the even ones, and one list event from Ann is added after code
  // 4, which makes 11. The two logs are compared with each other, not with the order of sending,
  // since the two connections may interleave in either way.
  for (int i = 0; i < 10; ++i) {
    (i % 2 ? a : b).client->RaiseEvent(i, EventContent::Text(std::to_string(i)));
    if (i == 4) a.client->RaiseEvent(6, EventContent::List({"2001", "True"}));
  }
  ASSERT_TRUE(WaitFor([&] { return a.events.size() == 11 && b.events.size() == 11; }));
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(a.events[i].code, b.events[i].code);
    EXPECT_EQ(a.events[i].content.texts, b.events[i].content.texts);
    EXPECT_EQ(a.events[i].sender, b.events[i].sender);
    const int code = a.events[i].code;
    // Code 6 comes twice: as a text from Ben, actor 2, and as a list from Ann, actor 1. Only
    // isList tells them apart.
    if (code == 6 && a.events[i].content.isList) EXPECT_EQ(a.events[i].sender, 1);
    else EXPECT_EQ(a.events[i].sender, code % 2 ? 1 : 2);
  }
  EXPECT_FALSE(a.client->RaiseEvent(200, EventContent::Text("x"))) << "codes stop at 199";
  EXPECT_FALSE(a.client->RaiseEvent(1, EventContent::List(std::vector<std::string>(65, "x"))));
}

// A networked object appears on the other client with its id and owner, its
// stream arrives in order, and it goes when its owner leaves.
TEST_F(RoomsTest, NetworkedObjectsStreamAndGoWithTheirOwner) {
  ScriptedPeer& a = Peer("Ann");
  ScriptedPeer& b = Peer("Ben");
  ASSERT_TRUE(a.Create("race", {}));
  ASSERT_TRUE(b.Join("race"));
  a.client->SetSendRate(50);
  auto car = b.MakeCar("MP_Car");
  ASSERT_TRUE(car);
  EXPECT_EQ(car->ViewID(), 2001);
  EXPECT_TRUE(car->IsMine());
  ASSERT_TRUE(a.WaitSaw("view 2001 of 2"));
  auto copy = a.client->FindView(2001);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->IsMine());
  EXPECT_EQ(copy->TemplateName(), "MP_Car");
  EXPECT_EQ(copy->Position().z, 3.0f);

  ASSERT_TRUE(WaitFor([&] { return a.receivedStates.size() >= 5; }));
  // The comparison is strict, so a state delivered twice fails as well as one out of order.
  for (size_t i = 1; i < a.receivedStates.size(); ++i) EXPECT_LT(a.receivedStates[i - 1], a.receivedStates[i]);

  b.client->LeaveRoom();
  ASSERT_TRUE(a.WaitSaw("view gone 2001"));
  EXPECT_FALSE(a.client->FindView(2001));
  EXPECT_TRUE(a.Saw("left 2"));
}

// A client that vanishes mid-race leaves the room for the other within the
// liveness time, and its object goes with it.
TEST_F(RoomsTest, AVanishedClientLeavesTheRoomWithinTheLivenessTime) {
  ScriptedPeer& a = Peer("Ann");
  ASSERT_TRUE(a.Create("race", {}));
  VanishAfterJoining(server.Port(), "race");
  ASSERT_TRUE(a.WaitSaw("view 2001 of 2"));
  ASSERT_TRUE(WaitFor([&] { return !a.events.empty(); }));
  EXPECT_EQ(a.events[0].sender, 2) << "the forged sender 1 is replaced";
  // This holds only while the relay has not yet noticed the silence, so nothing slow may come
  // between the vanishing and this line.
  EXPECT_FALSE(a.Saw("left 2"));
  ASSERT_TRUE(a.WaitSaw("left 2", 4));
  EXPECT_TRUE(a.Saw("view gone 2001"));
  EXPECT_TRUE(a.client->InRoom()) << "the one who stayed keeps the room";
}

TEST_F(RoomsTest, NoRelayAtTheAddressIsAConnectionFailure) {
  // The port is read before the stop, which leaves an address where this server no longer listens.
  const int port = server.Port();
  server.Stop();
  RoomsClientConfig config;
  config.host = "127.0.0.1";
  config.port = port;
  config.connectTimeoutSeconds = 0.3;
  auto client = std::make_shared<RoomsClient>(config);
  ScriptedPeer probe(port);
  client->AddCallbackTarget(&probe);
  ASSERT_TRUE(client->ConnectUsingSettings({"Ann", {}}, "1"));
  EXPECT_FALSE(client->ConnectUsingSettings({"Ann", {}}, "1")) << "one connection at a time";
  ASSERT_TRUE(WaitFor([&] { return !probe.log.empty(); }, 10));
  EXPECT_EQ(probe.log[0].rfind("connection failed", 0), 0u) << probe.log[0];
  // The client was given the probe's address, and the probe is destroyed before the client, so it
  // is taken off first.
  client->RemoveCallbackTarget(&probe);
}

// With no relay named, the first connection starts the game's own on 127.0.0.1.
TEST(RoomsLocalRelay, AClientWithoutAnAddressStartsTheGamesOwnRelay) {
  MainThread::Clear();
  {
    // The inner block ends the test's client and probe before the local relay is stopped.
    RoomsClientConfig config;
    config.startRelay = StartLocalRelay;
    auto client = std::make_shared<RoomsClient>(config);
    ScriptedPeer probe(0);
    client->AddCallbackTarget(&probe);
    ASSERT_TRUE(client->ConnectUsingSettings({"Ann", {}}, "1"));
    ASSERT_TRUE(WaitFor([&] { return client->InLobby(); }));
    EXPECT_TRUE(probe.Saw("lobby"));
    client->RemoveCallbackTarget(&probe);
  }
  StopLocalRelay();
  MainThread::Clear();
}
