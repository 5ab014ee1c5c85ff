// The run's ghost: sampling in the physics step, segments by checkpoint, the moves of
// playback on the real tween clock, the file of the last finish, the rival's ghost and
// its label, and the league points at the finish.

#include "RunFixture.h"

#include "multiplayer/LeagueController.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/GhostView.h"
#include "run/ReplayController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct GhostFixture : RunFixture {
  ReplayController* replay = nullptr;
  Transform* car = nullptr;
  std::string dir;

  void SetUp() override {
    RunFixture::SetUp();
    dir = ::testing::TempDir() + "dustline-ghost-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    Device::SetDataDirectory(dir);
    ASSERT_TRUE(Device::EnsureDataDirectory());
    GameObject* checkpoints = GameObject::Create("Checkpoints");
    for (int i = 1; i <= 3; ++i) GameObject::Create(fmt::format("CheckPoint{}", i), checkpoints->transform);
    level->parent_Checkpoints = checkpoints;
    replay = GameObject::Create("ReplayController")->AddComponent<ReplayController>();
    GameObject* carObject = GameObject::Create("Car");
    carObject->AddComponent<VehicleController>()->SetAsCurrent();
    car = carObject->transform;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Device::Reset();
    RunFixture::TearDown();
  }
  std::string Scene() const { return SceneManager::GetActiveScene().name; }
  // Drives the stand-in car along x for `seconds`, 10 m a second.
  void Drive(double seconds) {
    const int frames = static_cast<int>(seconds * Engine::kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
      car->SetPosition(car->Position() + Vector3{10.0f / Engine::kFramesPerSecond, 0, 0});
      Engine::StepFrames(1);
    }
  }
  // Records a whole run past the three checkpoints and finishes it.
  void RecordAndFinish() {
    replay->Setup();
    for (int id = 1; id <= 3; ++id) {
      Drive(1.2);
      replay->SetCheckpoint(id);
    }
    replay->SetRecord(false);
  }
};

TEST_F(GhostFixture, SamplesEveryFourteenthStepIntoTheSegmentOfTheCheckpointPassed) {
  Engine::StepFrames(1);  // the run controller's start sets the ghost up
  replay->Setup();
  Drive(1.0);  // 50 steps: samples at steps 14, 28 and 42
  ASSERT_EQ(replay->listPosWrite.size(), 3u);
  EXPECT_EQ(replay->listPosWrite.size(), replay->listRotWrite.size());
  replay->SetCheckpoint(0);
  replay->SetCheckpoint(4);
  EXPECT_EQ(replay->listPosWrite.size(), 3u);  // outside 1..3: ignored
  replay->SetCheckpoint(2);
  EXPECT_TRUE(replay->listPosWrite.empty());
  ASSERT_EQ(replay->listArrPosWrite.size(), 3u);
  EXPECT_EQ(replay->listArrPosWrite[1].size(), 3u);
  EXPECT_TRUE(replay->listArrPosWrite[0].empty());
  Drive(0.5);
  ASSERT_FALSE(replay->listPosWrite.empty());
  replay->SetupPlayback(2);  // a continue: what was taken since the checkpoint is dropped
  EXPECT_TRUE(replay->listPosWrite.empty());
  EXPECT_TRUE(replay->isWrite);
}

TEST_F(GhostFixture, TheFirstRunHasNoGhostAndItsFinishIsTheNextRunsGhost) {
  Engine::StepFrames(1);
  {
    LogCapture log;
    replay->Setup();
    EXPECT_TRUE(log.Contains("Повтор не найден, так что обходимся без него"));
    EXPECT_TRUE(log.Contains("Повтор для сцены " + Scene() + " не обнаружен"));
  }
  EXPECT_FALSE(replay->carGhost);
  RecordAndFinish();
  EXPECT_TRUE(std::filesystem::exists(dir + "/" + Scene() + ".dat"));
  replay->Setup();
  ASSERT_TRUE(replay->carGhost);
  EXPECT_EQ(replay->carGhost->name, "Ghost");
  EXPECT_EQ(replay->saveData.listArr_pos.size(), 3u);
  // The ghost starts at the run's first sample and follows the recorded path.
  const float startX = replay->carGhost->transform->Position().x;
  EXPECT_FLOAT_EQ(startX, replay->saveData.listArr_pos[0][0].x);
  Engine::RunSeconds(1.0);
  EXPECT_GT(replay->carGhost->transform->Position().x, startX);
  // A continue from checkpoint 2 puts the ghost at the first sample recorded after it.
  replay->SetupPlayback(2);
  EXPECT_FLOAT_EQ(replay->carGhost->transform->Position().x, replay->saveData.listArr_pos[2][0].x);
  // The ghost car is visual only: nothing in it registers as a car or trips a trigger.
  EXPECT_EQ(replay->carGhost->GetComponentInChildren<Collider>(true), nullptr);
  EXPECT_EQ(replay->carGhost->GetComponentInChildren<Rigidbody>(true), nullptr);
  EXPECT_FALSE(replay->carGhost->CompareTag("Player"));
}

TEST_F(GhostFixture, AFailedWriteStillScoresTheRun) {
  Engine::StepFrames(1);
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  league->sendStatistics = [](const std::vector<LeagueController::Stat>&) {};
  league->getMyLeaderboard = [](bool) {};
  league->stat = {{"Bronze", 100}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  replay->Setup();
  std::filesystem::create_directories(replay->filePath + ".tmp");  // the new file cannot be made
  league->isRatingGame = true;
  LogCapture log;
  for (int id = 1; id <= 3; ++id) replay->SetCheckpoint(id);
  replay->SetRecord(false);
  EXPECT_TRUE(log.Contains("ghost not written", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Записали промежутков: 3"));
  EXPECT_EQ(league->pointsAdd, 25);  // no ghost on a first run
  EXPECT_TRUE(league->replaysFileDataMy.contains(Scene()));
}

// One playback walk: the moves as "from>to" by the x of their ends, on the real clock.
std::vector<std::string> Moves(ReplayController& r, int segment) {
  std::vector<std::string> moves;
  auto note = [&] { moves.push_back(fmt::format("{}>{}", r.pos_Start.x, r.pos_End.x)); };
  r.SetupPlayback(segment);
  if (!Tween::IsRunning("Move")) return moves;
  note();
  float last = 0;
  for (int frame = 0; frame < 600 && Tween::IsRunning("Move"); ++frame) {
    Engine::StepFrames(1);
    const float p = Tween::Progress("Move");
    if (p >= 0 && p < last) note();
    last = p;
  }
  return moves;
}

TEST_F(GhostFixture, PlaybackMovesThroughSegmentsAndStitches) {
  Engine::StepFrames(1);
  struct Case {
    const char* what;
    std::vector<std::vector<float>> segments;  // sample x per segment
    std::vector<std::string> moves;
    float restX;
  };
  const std::vector<Case> cases = {
      {"direct start plays 0>1 twice", {{0, 1, 2}}, {"0>1", "0>1", "1>2"}, 2},
      {"a stitched segment plays once", {{0, 1, 2}, {10, 11, 12}}, {"0>1", "0>1", "1>2", "2>10", "10>11", "11>12"}, 12},
      {"next segment empty: rests", {{0, 1, 2}, {}}, {"0>1", "0>1", "1>2"}, 2},
      {"next segment of one: stitch and rest", {{0, 1, 2}, {10}}, {"0>1", "0>1", "1>2", "2>10"}, 10},
      {"two after a stitch: stitch, one move, end", {{0, 1, 2}, {10, 11}}, {"0>1", "0>1", "1>2", "2>10", "10>11"}, 11},
  };
  for (const Case& c : cases) {
    replay->listArrPosRead.clear();
    replay->listArrRotRead.clear();
    for (const auto& xs : c.segments) {
      auto& pos = replay->listArrPosRead.emplace_back();
      auto& rot = replay->listArrRotRead.emplace_back();
      for (float x : xs) {
        pos.push_back({x, 0, 0});
        rot.push_back(Quaternion::Identity());
      }
    }
    if (!replay->carGhost) replay->carGhost = GameObject::Create("Ghost");
    if (!replay->ghostProjection) replay->ghostProjection = GameObject::Create("GhostProjection");
    replay->isStitch = false;
    replay->timeReadDef = 0.25f;
    EXPECT_EQ(Moves(*replay, 0), c.moves) << c.what;
    EXPECT_FLOAT_EQ(replay->ghostProjection->transform->Position().x, c.restX) << c.what;
  }
}

TEST_F(GhostFixture, AMoveLastsThePeriodOverNinetyHundredthsAndTheGhostClosesByAFraction) {
  Engine::StepFrames(1);
  replay->listArrPosRead = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
  replay->listArrRotRead = {{Quaternion::Identity(), Quaternion::Identity(), Quaternion::Identity()}};
  replay->carGhost = GameObject::Create("Ghost");
  replay->ghostProjection = GameObject::Create("GhostProjection");
  replay->timeReadDef = 0.25f;
  replay->SetupPlayback(0);
  int frames = 0;
  float last = 0;
  for (; frames < 100; ++frames) {
    Engine::StepFrames(1);
    const float p = Tween::Progress("Move");
    if (p < last) break;  // the second move began
    last = p;
  }
  EXPECT_NEAR((frames + 0.0) / Engine::kFramesPerSecond, 0.25 / 0.9, 1.5 / Engine::kFramesPerSecond);
  // With no move, the ghost closes on the marker by 0.02 / 0.25 of the gap each frame.
  Tween::Stop("Move");
  replay->carGhost->transform->SetPosition({0, 0, 0});
  replay->ghostProjection->transform->SetPosition({10, 0, 0});
  Engine::StepFrames(1);
  EXPECT_NEAR(replay->carGhost->transform->Position().x, 0.8f, 1e-4f);
}

TEST_F(GhostFixture, ARatedRunRacesTheRivalsGhostUnderItsLabelAndIsScoredAgainstIt) {
  Engine::StepFrames(1);
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  league->sendStatistics = [](const std::vector<LeagueController::Stat>&) {};
  league->getMyLeaderboard = [](bool) {};
  league->isRatingGame = true;
  league->playerInfoReplay = LeagueController::Entry{"rival", "A rival with a very long display name", 0, 0};
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  for (int s = 0; s < 3; ++s) {
    nlohmann::ordered_json poses = nlohmann::ordered_json::object(), rotes = nlohmann::ordered_json::object();
    for (int j = 0; j < 4; ++j) {
      poses["pos_" + std::to_string(j)] = {{"x", 30 * s + j}};
      rotes["rot_" + std::to_string(j)] = {{"w", 1}};
    }
    record["checkpoint_" + std::to_string(s)] = {{"poses", poses}, {"rotes", rotes}};
  }
  // Another level's replay plays nothing.
  league->replayLevel = record;
  league->replayLevelName = "level_9";
  replay->Setup();
  EXPECT_FALSE(replay->carGhost);

  league->replayLevelName = Scene();
  replay->Setup();
  ASSERT_TRUE(replay->carGhost);
  EXPECT_EQ(replay->timeReadDef, replay->timeWriteDef);
  Engine::StepFrames(1);
  auto* view = replay->carGhost->GetComponentInChildren<GhostView>(true);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->playerName);
  EXPECT_TRUE(view->playerName->gameObject->ActiveInHierarchy());
  EXPECT_EQ(view->playerName->text, "A rival with a very long ");  // 25 characters

  struct Case {
    float carX;
    int points;
  };
  for (const Case& c : {Case{50, 95}, Case{-50, 15}}) {
    league->isRatingGame = true;
    league->stat = {{"Bronze", 100}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
    car->SetPosition({c.carX, 0, 0});
    replay->SetRecord(false);
    EXPECT_EQ(league->pointsAdd, c.points) << "car at " << c.carX;
  }
  // The run went to the league with the recorder's period.
  EXPECT_TRUE(league->replaysFileDataMy.contains(Scene()));
}

TEST(GhostViewName, PlainTextCutToTwentyFiveCharacters) {
  EXPECT_EQ(GhostView::PlainName("Rival"), "Rival");
  EXPECT_EQ(GhostView::PlainName("a\nb\tc\x7f"), "abc");
  EXPECT_EQ(GhostView::PlainName(std::string(40, 'x')), std::string(25, 'x'));
  // 28 characters, letters of two bytes: cut after 25 characters (46 bytes), never mid-letter.
  const std::string cyrillic = "Игрок с очень длинным именем";
  EXPECT_EQ(GhostView::PlainName(cyrillic), cyrillic.substr(0, 46));
  EXPECT_EQ(GhostView::PlainName("ab\xC3"), "ab");  // a broken letter at the end is dropped
}

}  // namespace
