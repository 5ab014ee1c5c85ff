// Matchmaking against a relay in this process, with a scripted second player.

#include "RelayFixture.h"

#include "multiplayer/MP_Connect.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/UIMP_ModesGame.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/rooms/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Runs MP_Connect in a small loaded scene against the relay and checks which room the game ends up
// in. In the relay tests SetUp loads the scene and finds the component, StartMP or the panel's
// Click_Connect begins connecting, and FramesUntil steps the game until the awaited state is
// reached. A ScriptedPeer on the same server port plays the other device, as host, guest or
// stranger. The last test needs no relay and calls SetRoomOptions and RandomString directly.
constexpr const char* kRaceScene = R"({"name": "MP_Map_T", "objects": [
  {"name": "MP", "components": [
    {"type": "MP_Controller"},
    {"type": "MP_Connect", "mp_controller": {"ref": "MP"}, "maps": ["MP_Map_T"]}]}]})";

class MatchmakingTest : public RelayFixture {
 protected:
  void SetUp() override {
    RelayFixture::SetUp();
    // A fatal assertion inside the helper returns only from the helper; the wrapper makes it end
    // SetUp too, before anything is looked up in a scene that did not load.
    ASSERT_NO_FATAL_FAILURE(StartRelayAndLoad(kRaceScene, "MP_Map_T"));
    connect = Object::FindObjectOfType<MP_Connect>();
    ASSERT_TRUE(connect);
  }

  MP_Connect* connect = nullptr;
};

}  // namespace

// No code and no open room: after 2 s in the lobby the random join fails and a
// room of 10 random letters is made with a map of `maps`, which the next random joiner lands in.
TEST_F(MatchmakingTest, AnEmptyCodeMakesARoomThatTheNextRandomJoinerLandsIn) {
  LogCapture logs;
  connect->StartMP();
  ASSERT_TRUE(FramesUntil([&] { return client->InLobby(); }));
  // Checked between the two waits because the flag belongs to the lobby delay; waiting straight
  // for the room would pass over that moment.
  EXPECT_TRUE(connect->isTimerJoin);
  EXPECT_FALSE(client->AutomaticallySyncScene());
  ASSERT_TRUE(FramesUntil([&] { return client->InRoom(); }));
  const RoomState* room = client->CurrentRoom();
  EXPECT_EQ(room->name.size(), 10u);
  for (char c : room->name) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << room->name;
  EXPECT_EQ(room->customProperties.at("m"), "MP_Map_T");
  EXPECT_EQ(connect->map, "MP_Map_T");
  EXPECT_TRUE(room->isVisible) << "only friend rooms are hidden";
  EXPECT_FALSE(Object::FindObjectOfType<MP_Controller>()->isFriend);
  EXPECT_EQ(Object::FindObjectOfType<MP_Controller>()->timerSpawnBot_max, 30);
  EXPECT_EQ(Object::FindObjectOfType<MP_Controller>()->state, MP_Controller::MP_State::WaitPlayer)
      << "the map is active: no load, the controller at once";

  ScriptedPeer peer(server.Port());
  ASSERT_TRUE(peer.Connect("Ben"));
  ASSERT_TRUE(peer.JoinRandom({{"m", "MP_Map_T"}}, 2));
  EXPECT_EQ(peer.client->CurrentRoom()->name, room->name);
}

// A room whose "m" is not one of our maps is left before any fuel or load.
TEST_F(MatchmakingTest, ARoomNamingAMapOutsideTheListIsLeft) {
  LogCapture logs;
  ScriptedPeer peer(server.Port());
  ASSERT_TRUE(peer.Connect("Ben"));
  for (const char* bad : {"../boot", "menu"}) {
    RoomOptions options;
    options.customProperties = {{"m", bad}};
    options.lobbyProperties = {"m"};
    // The map's first character gives each pass its own room name, "trap." and then "trapm".
    ASSERT_TRUE(peer.Create(std::string("trap") + bad[0], options));
    connect->StartMP();
    // The peer made the room, so the game is its second actor. Seeing it enter first proves that
    // the exit below is a real departure and not a join that never happened.
    ASSERT_TRUE(FramesUntil([&] { return peer.Saw("entered 2"); })) << bad;
    ASSERT_TRUE(FramesUntil([&] { return peer.Saw("left 2") && !client->IsConnected(); })) << bad;
    EXPECT_TRUE(logs.Contains("which is not a race map")) << bad;
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MP_Map_T");
    peer.client->LeaveRoom();
    ASSERT_TRUE(peer.WaitSaw("left room"));
    // Old lines would satisfy the next pass's waits for "entered 2" and "left 2" before the game
    // had joined again.
    peer.log.clear();
  }
}

// A friend code meets in the room of that name, hidden from random joiners; a
// code whose room is already full shows the panel's room-full view.
TEST_F(MatchmakingTest, AFriendCodeMeetsInItsHiddenRoomAndAFullOneSaysSo) {
  auto* panel = GameObject::Create("winMP_ModesGame")->AddComponent<UIMP_ModesGame>();
  panel->inputField = GameObject::Create("inputField", panel->transform)->AddComponent<InputField>();
  panel->go_SelectRoom = GameObject::Create("go_SelectRoom", panel->transform);
  panel->go_Connecting = GameObject::Create("go_Connecting", panel->transform);
  panel->go_RoomFull = GameObject::Create("go_RoomFull", panel->transform);
  Object::FindObjectOfType<MP_Controller>()->mp_Connect = connect;
  Engine::StepFrames(1);

  ScriptedPeer first(server.Port()), second(server.Port());
  ASSERT_TRUE(first.Connect("Ann") && second.Connect("Ben"));
  RoomOptions full;
  // Ann and Ben fill both places, which makes the game the third player.
  full.maxPlayers = 2;
  ASSERT_TRUE(first.Create("duel42", full));
  ASSERT_TRUE(second.Join("duel42"));
  panel->inputField->text = " duel42 ";
  panel->Click_Connect();
  ASSERT_TRUE(FramesUntil([&] { return panel->go_RoomFull->ActiveSelf(); })) << "a third player with the code";
  EXPECT_FALSE(panel->go_Connecting->ActiveSelf());
  EXPECT_FALSE(client->InRoom());

  // No room has this name yet, so the game makes it; the click also shows that the panel can be
  // used again after a full room.
  panel->inputField->text = "pals";
  panel->Click_Connect();
  ASSERT_TRUE(FramesUntil([&] { return client->InRoom(); }));
  EXPECT_EQ(client->CurrentRoom()->name, "pals");
  EXPECT_TRUE(Object::FindObjectOfType<MP_Controller>()->isFriend);
  ScriptedPeer stranger(server.Port());
  ASSERT_TRUE(stranger.Connect("Cleo"));
  // Ann and Ben still fill duel42, so the only free place is in the hidden room.
  EXPECT_FALSE(stranger.JoinRandom()) << "a friend room is never found at random";
  EXPECT_TRUE(stranger.Join("pals")) << "but joined by its code";
}

TEST(MatchmakingRules, RoomOptionsAndRandomNames) {
  Engine::Shutdown();
  LogCapture logs;
  GameObject* object = GameObject::Create("MP");
  MP_Connect* connect = object->AddComponent<MP_Connect>();
  EXPECT_FALSE(connect->SetRoomOptions()) << "no maps: no room";
  EXPECT_TRUE(logs.Contains("no race maps are listed", LogLevel::Error));
  connect->maps = {"MP_Map_2"};
  // Passes 0, 2 and 4 ask for a public room, 1 and 3 for a friend room, so a visibility kept from
  // the call before would show.
  for (int i = 0; i < 5; ++i) {
    auto options = connect->SetRoomOptions(i % 2 == 1);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->customProperties.at("m"), "MP_Map_2");
    EXPECT_EQ(options->lobbyProperties, std::vector<std::string>{"m"});
    EXPECT_EQ(options->maxPlayers, 2);
    EXPECT_EQ(options->isVisible, i % 2 == 0) << "a friend room is joined by its code only";
  }
  const std::string a = MP_Connect::RandomString(10, 7);
  EXPECT_EQ(a, MP_Connect::RandomString(10, 7));
  EXPECT_EQ(a.size(), 10u);
  // 'Z' and 'a' are the inner ends of the two letter ranges, with six other characters between
  // them in ASCII. An even draw from 52 letters gives each about 38 times in 2000, so a missing
  // one points to a range that stops short.
  std::string many = MP_Connect::RandomString(2000, 11);
  bool upper = false, lower = false;
  for (char c : many) {
    ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << int(c);
    upper |= c == 'Z';
    lower |= c == 'a';
  }
  EXPECT_TRUE(upper && lower);
  Engine::Shutdown();
}
