// The race screen on a shipped map: windows, the doubled reward and its advert,
// the blueprint at continue, the needle; the car's strength and look; nitro.

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/DriverData.h"
#include "core/DriverInfo.h"
#include "core/PlayerInfo.h"
#include "core/UpgradeData.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Nitro.h"
#include "multiplayer/MP_Scene.h"
#include "multiplayer/MP_Sync.h"
#include "multiplayer/MP_UI.h"
#include "multiplayer/MultiplayerLinks.h"
#include "multiplayer/UIMP_ModesGame.h"
#include "platform/engine.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/rooms.h"
#include "platform/rooms/RoomsClient.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using State = MP_Controller::MP_State;

constexpr const char* kBoot = R"({"name": "boot", "objects": [
  {"name": "MP", "components": [{"type": "MP_Controller", "isGiveCraft": true}]},
  {"name": "Ads", "components": [{"type": "RewardWorking"}]}]})";

class RaceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Shutdown();
    PlayerInfo::Reset();
    Rooms::Install(std::make_shared<RoomsClient>(RoomsClientConfig{}));  // never connected: cars are local
    ASSERT_TRUE(SceneManager::LoadSceneFromText(kBoot, "boot").empty());
    Engine::StepFrames(1);
    ASSERT_TRUE(SceneManager::LoadScene("MP_Map_1"));
    Engine::StepFrames(2);
    race = MP_Controller::instance;
    ui = MP_UI::instance;
    ASSERT_TRUE(race && ui && MP_Scene::instance);
  }
  void TearDown() override {
    Engine::Shutdown();
    Rooms::Uninstall();
    PlayerInfo::Reset();
  }
  std::vector<GameObject*> Shown() const {
    std::vector<GameObject*> shown;
    for (GameObject* w : {ui->go_wait.Get(), ui->go_lobby.Get(), ui->go_Timer.Get(), ui->go_hud.Get(),
                          ui->go_result.Get(), ui->go_resultReward.Get(), ui->go_resultCraft.Get(),
                          ui->go_loading.Get()})
      if (w->ActiveSelf()) shown.push_back(w);
    return shown;
  }
  MP_Controller* race = nullptr;
  MP_UI* ui = nullptr;
};

TEST_F(RaceScreenTest, OneWindowAtATimeAndTheDigitsOfTheCountdown) {
  const std::pair<const char*, GameObject*> windows[] = {
      {"Wait", ui->go_wait}, {"Lobby", ui->go_lobby}, {"Timer", ui->go_Timer}, {"HUD", ui->go_hud},
      {"Result", ui->go_result}, {"ResultReward", ui->go_resultReward}, {"ResultCraft", ui->go_resultCraft},
      {"Loading", ui->go_loading}};
  for (const auto& [name, window] : windows) {
    ui->openWindow(name);
    EXPECT_EQ(Shown(), std::vector<GameObject*>{window}) << name;
  }
  ui->ViewTimer(3);
  for (size_t i = 0; i < ui->go_TimerNum.size(); ++i) EXPECT_EQ(ui->go_TimerNum[i]->ActiveSelf(), i == 3) << i;
  ui->ViewTimerRespawn(2);
  EXPECT_FALSE(ui->go_TimerRespawn->ActiveSelf()) << "no respawn countdown runs";
  race->isStartTimerRespawn = true;
  ui->ViewTimerRespawn(2);
  EXPECT_TRUE(ui->go_TimerRespawn->ActiveSelf());
  ui->ViewTimerRespawn(9);
  EXPECT_FALSE(ui->go_TimerRespawn->ActiveSelf()) << "no digit for 9";
  // The needle: 0 at rest, 260 degrees clockwise at 140; 70 points at -130 degrees.
  EXPECT_FLOAT_EQ(std::fmod(MP_UI::NeedleAngle(70) + 720, 360), 230);
  EXPECT_FLOAT_EQ(std::fmod(MP_UI::NeedleAngle(0) + 720, 360), 0);
}

// A win with a driver sharing 0.1 pays 1100/55; the advert pays it once more
// (texts 2200/110) however often the button was tapped; an advert after the
// menu button pays nothing; the result's rows put the winner first.
TEST_F(RaceScreenTest, TheDoubledRewardPaysOncePerAdvertAndNeverAfterTheMenu) {
  ASSERT_TRUE(race->SpawnMyCar());
  auto driver = std::make_shared<DriverData>();
  driver->change_Reward = 0.1f;
  race->car_my_mp->driverData = driver;
  const int money = PlayerInfo::money, gold = PlayerInfo::gold;
  race->isWin = false;
  race->state = State::Game;
  race->SetState(State::GameOver);
  EXPECT_EQ(PlayerInfo::money - money, 550);
  EXPECT_EQ(PlayerInfo::gold - gold, 11);
  EXPECT_EQ(ui->txt_result_placeMy->text, "2");
  EXPECT_EQ(ui->listPlace->GetChild(0), ui->txt_result_placeEnemy->transform->Parent()) << "the winner's row first";

  MP_Car* car = race->car_my_mp;
  race->ResetParams();
  race->car_my_mp = car;
  race->state = State::Game;
  const int before = PlayerInfo::money;
  race->SetState(State::GameOver);
  EXPECT_EQ(PlayerInfo::money - before, 1100);
  EXPECT_EQ(ui->listPlace->GetChild(0), ui->txt_result_placeMy->transform->Parent());
  ui->Click_AD();
  ui->Click_AD();
  RewardWorking::instance->RewardedFinished();
  EXPECT_EQ(PlayerInfo::money - before, 2200) << "two taps, one advert: paid once more";
  EXPECT_EQ(ui->txt_result_rewardMoney->text, "2200");
  EXPECT_EQ(ui->txt_result_rewardGold->text, "110");
  EXPECT_FALSE(ui->btn_ResultAD->ActiveSelf()) << "the button goes once its advert paid";
  RewardWorking::instance->RewardedFinished();
  EXPECT_EQ(PlayerInfo::money - before, 2200) << "a later advert pays nothing";

  ui->Click_AD();
  ui->Click_Menu();
  RewardWorking::instance->RewardedFinished();
  EXPECT_EQ(PlayerInfo::money - before, 2200) << "an advert after the menu button pays nothing";
}

TEST_F(RaceScreenTest, ContinueGivesOneBlueprintPerRace) {
  auto crafts = [] {
    int n = 0;
    for (const auto& c : AllData::Instance->Cars) n += PlayerInfo::GetCarProgress(c->displayName, true)->crafts;
    return n;
  };
  const int before = crafts();
  ui->Click_ResultContinue();
  EXPECT_TRUE(ui->go_resultCraft->ActiveSelf());
  EXPECT_TRUE(ui->go_result->ActiveSelf()) << "the result stays under it";
  EXPECT_FALSE(ui->txt_Craft->text.empty());
  ui->Click_ResultContinue();
  EXPECT_EQ(crafts() - before, 1);
  race->isGiveCraft = false;
  ui->Click_ResultContinue();
  EXPECT_TRUE(ui->go_resultReward->ActiveSelf());
}

// Strength from the catalogue's Buggy (engine 3200, speed 60, nitro 3; engine
// 0.05/10, speed 0.04/10, nitro 0.25/5): levels clamp in memory only, a
// driver's bonus is added once per car.
TEST_F(RaceScreenTest, StrengthFromLevelsClampedInMemoryAndTheDriverOnce) {
  auto stored = PlayerInfo::GetCarProgress("Buggy", true);
  stored->engine = 12;
  stored->speed = 5;
  stored->nitro = 5;
  PlayerInfo::SetCarProgress(*stored);
  ASSERT_TRUE(race->SpawnMyCar());
  auto* controller = race->car_my->GetComponent<VehicleController>();
  EXPECT_FLOAT_EQ(controller->maxEngineRPM, 4800) << "level 12 races as 10";
  EXPECT_FLOAT_EQ(controller->maxspeed, 72);
  EXPECT_EQ(race->car_my->GetComponent<MP_Nitro>()->currApply, 7) << "3 + 0.25 x 15 = 6.75";
  EXPECT_EQ(ui->txt_currNitroApply->text, "7");
  EXPECT_EQ(PlayerInfo::GetCarProgress("Buggy", false)->engine, 12) << "the stored record keeps 12";
  auto mechanic = AllData::Instance->GetDriver("Driver_Mechanic");
  ASSERT_TRUE(mechanic);
  race->car_my_mp->SetupDriver(mechanic);
  race->car_my_mp->SetupDriver(mechanic);
  EXPECT_FLOAT_EQ(controller->maxEngineRPM, 4800 + mechanic->change_Engine) << "once per car";

  const struct {
    int base;
    float koef;
    int level, uses;
  } nitro[] = {{3, 0, 0, 3}, {3, 0.5f, 2, 6}, {3, 0.5f, 1, 4}, {3, 0.25f, 5, 7}};
  for (const auto& c : nitro) EXPECT_EQ(MP_Nitro::UsesFor(c.base, c.koef, c.level), c.uses) << c.level;
}

// A boost needs a full gauge and a use; it runs timerApply_Max seconds; no push
// at 25 or more; with the last use spent the gauge stays empty at "0%".
TEST_F(RaceScreenTest, NitroNeedsAFullGaugeAndAUse) {
  ASSERT_TRUE(race->SpawnMyCar());
  auto* nitro = race->car_my->GetComponent<MP_Nitro>();
  nitro->currApply = 1;
  nitro->nitro_Curr = 9.9f;
  nitro->ApplyNitro(true);
  EXPECT_FALSE(nitro->isNitro) << "the gauge is not full";
  nitro->nitro_Curr = 10;
  nitro->ApplyNitro(true);
  EXPECT_TRUE(nitro->isNitro);
  EXPECT_EQ(nitro->currApply, 0);
  auto* body = race->car_my->GetComponent<Rigidbody>();
  body->SetKinematic(false);
  body->SetVelocity({30, 0, 0});
  nitro->Step(0.1f);
  EXPECT_NEAR(body->Velocity().x, 30, 1e-3) << "no push at 25 or more";
  EXPECT_FLOAT_EQ(nitro->timerApply_Curr, 0.1f) << "the time still runs";
  for (int i = 0; i < 60; ++i) nitro->Step(0.1f);
  EXPECT_FALSE(nitro->isNitro);
  for (int i = 0; i < 30; ++i) nitro->Step(0.1f);
  EXPECT_EQ(nitro->nitro_Curr, 0) << "no use left: the gauge stays empty";
  EXPECT_EQ(ui->txt_Nitro->text, "0%");
  nitro->ApplyNitro(true);
  EXPECT_FALSE(nitro->isNitro);
}

// Another device's car record: tokens 5 and 6 name flag and paint; a short one
// gives the default paint and no flag.
TEST_F(RaceScreenTest, TheLookComesFromTheRecordsTokens) {
  ASSERT_TRUE(race->SpawnMyCar());
  MP_Car* car = race->car_my_mp;
  auto flag = AllData::Instance->GetFlagRandom();
  auto colour = AllData::Instance->GetColorRandom();
  ASSERT_TRUE(flag && colour);
  car->SetupCar("Buggy 0 0 0 0 " + flag->displayName + " " + colour->displayName, false);
  EXPECT_EQ(car->carMesh->GetMaterial().GetColor("_Color"), colour->color) << "the paint at once";
  EXPECT_FALSE(car->flagGO->ActiveSelf());
  Engine::RunSeconds(1.1);
  EXPECT_TRUE(car->flagGO->ActiveSelf()) << "the flag a second later";
  LogCapture logs;
  car->SetupCar("Buggy 0 0", false);
  EXPECT_FALSE(car->flagGO->ActiveSelf());
  EXPECT_EQ(car->carMesh->GetMaterial().GetColor("_Color"), Color::White());
  EXPECT_FALSE(logs.Lines().empty());
}

TEST(ModesWindow, ThePanelsViewsFollowTheRoad) {
  EngineWorld world;
  auto* window = GameObject::Create("winMP_ModesGame")->AddComponent<UIMP_ModesGame>();
  window->inputField = GameObject::Create("inputField", window->transform)->AddComponent<InputField>();
  window->go_SelectRoom = GameObject::Create("go_SelectRoom", window->transform);
  window->go_Connecting = GameObject::Create("go_Connecting", window->transform);
  window->go_RoomFull = GameObject::Create("go_RoomFull", window->transform);
  window->Click_Connect();
  EXPECT_FALSE(window->go_SelectRoom->ActiveSelf());
  EXPECT_TRUE(window->go_Connecting->ActiveSelf());
  MultiplayerLinks::ShowRoomFull();
  EXPECT_FALSE(window->go_Connecting->ActiveSelf());
  EXPECT_TRUE(window->go_RoomFull->ActiveSelf());
  window->Click_Back();
  EXPECT_TRUE(window->go_SelectRoom->ActiveSelf());
  EXPECT_FALSE(window->go_RoomFull->ActiveSelf());
}

}  // namespace

namespace {

// The state stream carries every wheel model's local pose; a copy takes what
// came whole, a mistyped wheel ends the tick's wheels there.
TEST_F(RaceScreenTest, TheStreamCarriesTheWheelsPoses) {
  ASSERT_TRUE(race->SpawnMyCar());
  MP_Car* car = race->car_my_mp;
  const std::vector<Transform*> models = car->WheelModels();
  ASSERT_EQ(models.size(), 4u);
  for (size_t i = 0; i < models.size(); ++i) models[i]->SetLocalPosition({float(i), -0.5f, 1});
  SerializeStream written(true);
  car->OnPhotonSerializeView(written);
  EXPECT_EQ(written.Count(), 3u + 2 * 4);

  GameObject* copy = ContentLoader::InstantiateTemplate("Buggy", nullptr, nullptr, nullptr);
  auto* remote = copy->GetComponent<MP_Car>();
  SerializeStream read(false, written.Values());
  remote->OnPhotonSerializeView(read);
  ASSERT_EQ(remote->wheelsPoses.size(), 4u);
  EXPECT_EQ(remote->wheelsPoses[3], (Vector3{3, -0.5f, 1}));

  std::vector<NetValue> broken = written.Values();
  broken[3 + 2 * 2] = true;  // wheel 2's position is no vector
  SerializeStream bad(false, broken);
  remote->OnPhotonSerializeView(bad);
  EXPECT_EQ(remote->wheelsPoses.size(), 2u) << "the wheels before the mistyped one";
}

TEST(RaceSync, AGlideBetweenTicksAndASnapWithoutTimeBetweenThem) {
  EngineWorld world;
  auto* sync = GameObject::Create("Crate")->AddComponent<MP_Sync>();
  SerializeStream first(false, {Vector3{10, 0, 0}});
  sync->OnPhotonSerializeView(first, 1.0);
  SerializeStream second(false, {Vector3{20, 0, 0}});
  sync->OnPhotonSerializeView(second, 1.5);
  sync->Step(0.25f);
  EXPECT_NEAR(sync->transform->Position().x, 0 + (20 - 0) * 0.5f, 1e-4) << "half of the 0.5 s gap";
  SerializeStream same(false, {Vector3{30, 0, 0}});
  sync->OnPhotonSerializeView(same, 1.5);
  sync->Step(0.1f);
  EXPECT_EQ(sync->transform->Position(), (Vector3{30, 0, 0})) << "two ticks at one time: snapped, not NaN";
}

}  // namespace

namespace {

// A player with nothing chosen still sends a driver, an animation, an avatar and emojis:
// the catalogue's first of each, logged.
TEST_F(RaceScreenTest, NothingChosenSendsTheCataloguesFirst) {
  auto* events = race->gameObject->AddComponent<MP_Events>();
  race->mp_Events = events;
  std::vector<std::string> sent;
  events->raise = [&](const RaceEvent& e) {
    if (e.code == RaceEvent::SetupDriver) sent = e.content;
  };
  ASSERT_FALSE(PlayerInfo::GetDriverCurrent()) << "a fresh player has chosen nothing";
  LogCapture logs;
  race->Invoke_Send_SetupDriver();
  ASSERT_GE(sent.size(), 6u);
  const AllData& data = *AllData::Instance;
  EXPECT_EQ(sent[1], data.Drivers.front()->displayName);
  EXPECT_FALSE(sent[2].empty());
  EXPECT_FALSE(sent[3].empty());
  EXPECT_FALSE(sent[5].empty());
  EXPECT_TRUE(logs.Contains("no current driver; the catalogue's first, " + data.Drivers.front()->displayName));
}

// Event 10's side: the own actor id sets the own figure, bonuses, avatar and
// name (cut to 24 characters); the bot's id the opponent's; a driver the
// catalogue lacks gives no figure or bonus, the rest is still set.
TEST_F(RaceScreenTest, TheDriversSetUpTheirSideAndUnknownNamesAreSkipped) {
  ASSERT_TRUE(race->SpawnMyCar());
  ASSERT_TRUE(race->SpawnBot());
  const std::string me = std::to_string(Rooms::Get().LocalActorNumber());
  race->SetupDriver(me, "Driver_Mechanic", "Anim_Wave", "Avatar_Goggles", std::string(30, 'x'), "Emoji_Garage", true);
  ASSERT_TRUE(race->driver_My);
  EXPECT_FALSE(race->driver_My->ActiveSelf()) << "made hidden";
  EXPECT_EQ(race->driver_My->transform->Position(), MP_Scene::instance->respawn_Driver_My->Position());
  EXPECT_EQ(race->animation_My, AllData::Instance->GetAnimation("Anim_Wave")->AnimationID);
  EXPECT_EQ(race->car_my_mp->driverData, AllData::Instance->GetDriver("Driver_Mechanic"));
  EXPECT_EQ(ui->username_My->text, std::string(24, 'x'));
  EXPECT_EQ(ui->avatar_My->sprite, AllData::Instance->GetAvatar("Avatar_Goggles")->icon);
  EXPECT_EQ(ui->smiles_My[4]->sprite, AllData::Instance->GetEmoji("Emoji_Garage")->emojis[4]);

  LogCapture logs;
  race->SetupDriver("9999999", "Driver_Nobody", "Anim_Calm", "Avatar_Helmet", "Rocket_Rita", "Emoji_Basic", true);
  EXPECT_FALSE(race->driver_Enemy) << "no figure for a driver the catalogue lacks";
  EXPECT_FALSE(race->car_enemy_mp->driverData);
  EXPECT_EQ(ui->username_Enemy->text, "Rocket_Rita");
  EXPECT_TRUE(logs.Contains("Driver_Nobody"));

  // The countdown at 3 takes the figures away.
  race->SetState(State::StartTimer);
  for (int i = 0; i < 60 * 8; ++i) race->Tick(1.0f / 60);
  EXPECT_FALSE(race->driver_My);
  EXPECT_TRUE(ui->go_Timer->ActiveSelf());
}

// The master's waiting display: a local copy of its car (no network view, so it
// can never be taken for the opponent), its driver on layer 0, the wait camera;
// leaving the wait undoes all of it and gives the pedals back to the race car.
TEST_F(RaceScreenTest, TheWaitingDisplayComesAndGoes) {
  PlayerInfo::drivers = {std::make_shared<DriverInfo>(AllData::Instance->GetDriver("Driver_Racer"), 1)};
  ASSERT_TRUE(race->SpawnMyCar());
  race->EnableWaitState();
  ASSERT_TRUE(race->car_my_Wait);
  ASSERT_TRUE(race->driver_Wait) << "the current driver's figure";
  EXPECT_FALSE(race->car_my_mp_Wait->hasNetworkView);
  EXPECT_EQ(race->driver_Wait->layer, 0);
  EXPECT_TRUE(MP_Scene::instance->go_Cam_Wait->ActiveSelf());
  EXPECT_FALSE(MP_Scene::instance->go_Cam->ActiveSelf());
  EXPECT_NE(race->car_enemy_mp.Get(), race->car_my_mp_Wait.Get());
  ui->openWindow("Lobby");
  Engine::StepFrames(1);
  EXPECT_FALSE(race->car_my_Wait);
  EXPECT_FALSE(race->driver_Wait);
  EXPECT_FALSE(MP_Scene::instance->go_Cam_Wait->ActiveSelf());
  EXPECT_TRUE(MP_Scene::instance->go_Cam->ActiveSelf());
  EXPECT_EQ(VehicleRules::instance.Get(), race->car_my->GetComponent<VehicleRules>());
}

// After its spawn a car's record goes out at 0.25 s and its driver at 0.5 s.
TEST_F(RaceScreenTest, TheSetUpFollowsTheSpawn) {
  auto* events = race->gameObject->AddComponent<MP_Events>();
  race->mp_Events = events;
  std::vector<std::pair<int, int>> sent;  // code, frame
  int frame = 0;
  events->raise = [&](const RaceEvent& e) { sent.push_back({e.code, frame}); };
  ASSERT_TRUE(race->SpawnMyCar());
  for (frame = 1; frame <= 40; ++frame) race->Tick(1.0f / 60);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::pair<int, int>{9, 15}));
  EXPECT_EQ(sent[1], (std::pair<int, int>{10, 30}));
}

}  // namespace
