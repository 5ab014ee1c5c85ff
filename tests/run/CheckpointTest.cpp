// Checkpoints number themselves along the track and the tracker keeps the
// farthest one passed as the continue point.

#include "RunFixture.h"

#include "career/LocationsController.h"
#include "run/CheckPoint.h"
#include "run/CheckpointController.h"

namespace {

// Adds checkpoints and a tracker to the level run of RunFixture. Tests call Track or Enter
// directly with chosen positions, so no car has to drive through a trigger.
struct CheckpointFixture : RunFixture {
  GameObject* parent = nullptr;
  CheckpointController* tracker = nullptr;

  // The parent is created on first use, so the child order is the order of the calls, which
  // matters for ties and for the tracker tests. The tag is set as well as the component because
  // the tracker tests rely on both.
  CheckPoint* AddCheckpoint(const char* name, float x, bool fall = false) {
    if (parent == nullptr) parent = GameObject::Create("Checkpoints");
    GameObject* go = GameObject::Create(name, parent->transform);
    go->tag = "checkPoint";
    go->transform->SetPosition(Vector3{x, 0, 0});
    auto* cp = go->AddComponent<CheckPoint>();
    cp->Fall = fall;
    return cp;
  }
  // The continue point starts at the respawn object, so a test can tell that nothing was taken by
  // finding it unchanged.
  void MakeTracker() {
    GameObject* go = GameObject::Create("Tracker");
    tracker = go->AddComponent<CheckpointController>();
    tracker->resp = respawn;
    tracker->curCheckPoint = respawn;
  }
};

// Ids start at 1 and grow with x. B and C share x = 3, so B, the earlier child, gets 1 and C gets
// 2, while A at 5 gets 3 although it was created first.
TEST_F(CheckpointFixture, NumbersByXKeepingChildOrderOnTies) {
  CheckPoint* a = AddCheckpoint("A", 5);
  CheckPoint* b = AddCheckpoint("B", 3);
  CheckPoint* c = AddCheckpoint("C", 3);
  CheckpointController::NumberCheckpoints(parent);
  EXPECT_EQ(a->id, 3);
  EXPECT_EQ(b->id, 1);
  EXPECT_EQ(c->id, 2);
}

// Far is created first, so once it is taken, Near and Middle are no longer farther and give no
// reward of their own: one entry, not three. Pit at 35 is also behind position 40 and beyond Far,
// yet is passed over.
TEST_F(CheckpointFixture, TrackerTakesTheFarthestPassedAndNeverADeathZone) {
  CheckPoint* far = AddCheckpoint("Far", 30);
  AddCheckpoint("Near", 10);
  AddCheckpoint("Middle", 20);
  AddCheckpoint("Pit", 35, true);
  MakeTracker();
  level->SaveTrickOnAction(40, false);

  tracker->Track(40);
  EXPECT_EQ(tracker->curCheckPoint.Get(), far->gameObject);
  EXPECT_EQ(level->rewardTrick, 40);
  ASSERT_EQ(level->rewardCheckpoints.size(), 1u);

  tracker->Track(5);  // pushed back behind it
  EXPECT_EQ(tracker->curCheckPoint.Get(), far->gameObject);
}

// Here the nearer checkpoint is created first, so a single Track call takes both in turn and adds
// two reward entries. The pending 25 is banked just once; a second payment would make it 50.
TEST_F(CheckpointFixture, InOrderWalkBanksAtEachButMoneyOnce) {
  AddCheckpoint("Near", 10);
  CheckPoint* mid = AddCheckpoint("Middle", 20);
  MakeTracker();
  level->SaveTrickOnAction(25, false);
  tracker->Track(25);
  EXPECT_EQ(tracker->curCheckPoint.Get(), mid->gameObject);
  EXPECT_EQ(level->rewardTrick, 25);
  EXPECT_EQ(level->rewardCheckpoints.size(), 2u);
}

// The tag alone is not enough: an object at 10 with no CheckPoint is ignored even though position
// 20 is past it.
TEST_F(CheckpointFixture, TaggedObjectWithoutCheckpointIsSkipped) {
  GameObject* bare = GameObject::Create("Bare");
  bare->tag = "checkPoint";
  bare->transform->SetPosition(Vector3{10, 0, 0});
  MakeTracker();
  tracker->Track(20);
  EXPECT_EQ(tracker->curCheckPoint.Get(), respawn);
}

// A refused entry leaves active set, so one gate can serve all three calls. The accepted one
// clears it and also resets isFinish, since this gate is not a finish.
TEST_F(CheckpointFixture, PlayerEntryRules) {
  CheckPoint* cp = AddCheckpoint("Gate", 10);
  cp->Enter(nullptr, nullptr, CheckPoint::kIgnoredLayer, true);  // layer 11 passes through
  EXPECT_TRUE(cp->active);
  cp->Enter(nullptr, nullptr, 0, false);  // not the player
  EXPECT_TRUE(cp->active);
  level->isFinish = true;
  cp->Enter(nullptr, nullptr, 0, true);
  EXPECT_FALSE(cp->active);
  EXPECT_FALSE(level->isFinish);
  EXPECT_FALSE(level->IsRunEnded());  // an ordinary checkpoint ends nothing
}

// The end kind is Fall, but the reason text is crash, the same as for a head hit. The distance 12
// is the car's position, not the pit's 10.
TEST_F(CheckpointFixture, DeathZoneEndsTheRunAsACrash) {
  PlaceCar(12);
  CheckPoint* pit = AddCheckpoint("Pit", 10, true);
  pit->Enter(nullptr, nullptr, 0, true);
  EXPECT_EQ(level->runEnd, RunEnd::Fall);
  EXPECT_EQ(level->whyEnd, "crash");
  EXPECT_TRUE(level->resultShown);
  EXPECT_EQ(level->distance, 12);
}

// A countCrash of 1 marks a run that was continued after a crash. The run still ends as a finish,
// but the end task for this scene stays at 0.
TEST_F(CheckpointFixture, FinishAfterAContinueAddsNothingToTheEndTask) {
  PlaceCar(100);
  level->countCrash = 1;
  CheckPoint* finish = AddCheckpoint("Finish", 90);
  finish->EndArea = true;
  finish->isFinish = true;
  finish->Enter(nullptr, nullptr, 0, true);
  EXPECT_EQ(level->runEnd, RunEnd::Finish);
  EXPECT_EQ(ProgressStore::GetInt(SceneManager::GetActiveScene().name + "EndTaskprogress"), 0);
}

TEST_F(CheckpointFixture, EveryEndOfTrackIsKeptAsTheLastLocationAndADeathZoneLeavesIt) {
  LocationsController service;
  // The instance points at a local object, so it must be cleared before the test returns or later
  // tests would reach a dead object.
  LocationsController::instance = &service;
  for (const bool isFinish : {true, false}) {
    // A run ends just once, so both fields are reset to let the next checkpoint end it again.
    level->runEnd = RunEnd::None;
    level->resultShown = false;
    PlaceCar(100);
    CheckPoint* end = AddCheckpoint(isFinish ? "Finish" : "End", 90);
    end->EndArea = true;
    end->isFinish = isFinish;
    end->Enter(nullptr, nullptr, 0, true);
    const auto& last = service.locationLast;
    EXPECT_TRUE(last.set);
    EXPECT_EQ(last.id, "");  // a level run outside the career
    EXPECT_EQ(last.isFinish, isFinish);
    EXPECT_EQ(last.isFinishQuest, level->isFinishQuest);
  }
  level->runEnd = RunEnd::None;
  level->resultShown = false;
  AddCheckpoint("Pit", 10, true)->Enter(nullptr, nullptr, 0, true);
  EXPECT_EQ(level->runEnd, RunEnd::Fall);
  EXPECT_FALSE(service.locationLast.isFinish);  // as the last end of track left it
  EXPECT_TRUE(service.locationLast.set);
  LocationsController::instance = nullptr;
}

}  // namespace
