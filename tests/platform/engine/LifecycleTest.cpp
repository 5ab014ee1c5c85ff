// The order of lifecycle calls: Awake before Start, Start in the next frame,
// show / hide, destroy at the end of the frame, and across scene loads.

#include "Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // Take returns the log and empties it. The log is shared by all recorders and outlives a single
  // world, so entries left by an earlier test are dropped before this one begins.
  void SetUp() override { Recorder::Take(); }
  EngineWorld world;
};

// Spawns a copy of itself from Update once, with a Recorder labelled "child".
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    // Update runs in each frame, so without the flag every further frame would add another child.
    if (spawned) return;
    spawned = true;
    // Logged before the child is made. That places the child's Awake and OnEnable after "spawn"
    // and shows that they run inside the MakeRecorder call.
    Recorder::Log().push_back("spawn");
    MakeRecorder("child");
  }
};

TEST_F(LifecycleTest, AddedComponentAwakesAtOnceAndStartsInTheNextFrameBeforeItsFirstUpdate) {
  MakeRecorder("a");
  EXPECT_THAT(Recorder::Take(), ElementsAre("a:Awake", "a:OnEnable"));
  Engine::StepFrames(1);
  // The first frame (1/60 s) is shorter than a physics step (1/50 s): no FixedUpdate yet.
  EXPECT_THAT(Recorder::Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
  // Two frames add up to 2/60 s, about 0.033, which passes one physics step of 0.02 but not two.
  // So one FixedUpdate runs, and it comes before Update.
  Engine::StepFrames(1);
  EXPECT_THAT(Recorder::Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsInTheNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Engine::StepFrames(1);
  auto log = Recorder::Take();
  EXPECT_THAT(log, ElementsAre("spawn", "child:Awake", "child:OnEnable"));
  Engine::StepFrames(1);
  log = Recorder::Take();
  ASSERT_FALSE(log.empty());
  // Only the first entry is fixed, since this frame may hold a physics step as well. The single
  // Update shows that the child did not get one in the frame that made it.
  EXPECT_EQ(log.front(), "child:Start");
  EXPECT_EQ(Only(log, "child:Update").size(), 1u);
}

TEST_F(LifecycleTest, HiddenObjectsGetNoCallbacksAndShowingEnablesThem) {
  Recorder* parent = MakeRecorder("p");
  Recorder* child = MakeRecorder("c", parent->transform);
  Engine::StepFrames(1);
  Recorder::Take();

  parent->gameObject->SetActive(false);
  // The parent is told before the child, both when hiding and when showing.
  EXPECT_THAT(Recorder::Take(), ElementsAre("p:OnDisable", "c:OnDisable"));
  EXPECT_FALSE(child->gameObject->ActiveInHierarchy());
  // Hiding the parent leaves the child's own flag on, which is why showing the parent is enough to
  // bring the child back.
  EXPECT_TRUE(child->gameObject->ActiveSelf());
  Engine::StepFrames(3);
  EXPECT_TRUE(Recorder::Take().empty());

  parent->gameObject->SetActive(true);
  EXPECT_THAT(Recorder::Take(), ElementsAre("p:OnEnable", "c:OnEnable"));
}

TEST_F(LifecycleTest, ObjectMadeHiddenAwakesOnlyWhenFirstShown) {
  GameObject* holder = GameObject::Create("holder");
  // Hidden before the child is made, otherwise the child would awake at once.
  holder->SetActive(false);
  Recorder* r = MakeRecorder("h", holder->transform);
  Engine::StepFrames(2);
  EXPECT_TRUE(Recorder::Take().empty());
  holder->SetActive(true);
  EXPECT_THAT(Recorder::Take(), ElementsAre("h:Awake", "h:OnEnable"));
  r->SetEnabled(false);
  EXPECT_THAT(Recorder::Take(), ElementsAre("h:OnDisable"));
  Engine::StepFrames(1);
  // A disabled component does not start: Start waits for it to be enabled.
  EXPECT_TRUE(Recorder::Take().empty());
  r->SetEnabled(true);
  Engine::StepFrames(1);
  // Entry 0 is "h:OnEnable", logged by SetEnabled because the log was not taken in between. Start
  // follows as entry 1, and at() throws if it is missing.
  EXPECT_EQ(Recorder::Take().at(1), "h:Start");
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndThenTheHandleReadsAbsent) {
  Recorder* r = MakeRecorder("d");
  // Handles to the object and to its component are kept because a plain pointer could not be
  // tested once the object is gone.
  Ref<GameObject> handle(r->gameObject);
  Ref<Recorder> component(r);
  Engine::StepFrames(1);
  Recorder::Take();

  Object::Destroy(r->gameObject);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_TRUE(handle->IsDestroyed());
  Engine::StepFrames(1);
  // Marked objects get no more per-frame calls; at the frame's end they go.
  EXPECT_THAT(Recorder::Take(), ElementsAre("d:OnDisable", "d:OnDestroy"));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(handle.Get(), nullptr);
  // The recorder's object was the only one in this world, so the count must fall to zero, not just
  // the handle turn empty.
  EXPECT_EQ(Engine::ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  Recorder* r = MakeRecorder("late");
  Ref<GameObject> handle(r->gameObject);
  Object::Destroy(r->gameObject, 0.5f);
  // 0.45 s stays under the delay of 0.5 and 0.55 s in total passes it. The margin of 0.05 s on
  // each side is three frames of 1/60 s, so rounding to whole frames does not matter.
  Engine::RunSeconds(0.45);
  EXPECT_TRUE(handle);
  Engine::RunSeconds(0.1);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndTellsThemBetweenAwakeAndStart) {
  Recorder* keeper = MakeRecorder("keep");
  Object::DontDestroyOnLoad(keeper->gameObject);
  MakeRecorder("old");
  // Registered under the keeper, which survives the load, so its owner still exists when the event
  // fires.
  SceneManager::sceneLoaded.Add(keeper, "loaded", [](Scene s, LoadSceneMode) {
    Recorder::Log().push_back("loaded:" + s.name);
  });
  Engine::StepFrames(1);
  Recorder::Take();

  const char* scene = R"({"name": "next", "objects": [
      {"name": "n1", "components": [{"type": "Recorder", "label": "n1"}]},
      {"name": "n2", "components": [{"type": "Recorder", "label": "n2"}]}]})";
  // Called between frames, the load is finished on return: the log below already holds the old
  // object's end and the new objects' Awake. Only Start waits for the next frame.
  auto errors = SceneManager::LoadSceneFromText(scene, "next");
  EXPECT_TRUE(errors.empty());
  auto log = Recorder::Take();
  EXPECT_THAT(log, ElementsAre("old:OnDisable", "old:OnDestroy", "n1:Awake", "n1:OnEnable", "n2:Awake",
                               "n2:OnEnable", "loaded:next"));
  Engine::StepFrames(1);
  log = Recorder::Take();
  // Just the first two entries are compared. Both new objects start before any per-frame call, and
  // the updates that follow are not listed.
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2), ElementsAre("n1:Start", "n2:Start"));
  EXPECT_EQ(Only(log, "keep:Update").size(), 1u);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "next");
}

TEST_F(LifecycleTest, SceneLoadAskedForDuringAFrameHappensAtItsEnd) {
  class Loader : public Component {
   public:
    void Update() override {
      if (asked) return;
      asked = true;
      // Called from inside a frame, this only leaves the request. The world must not be replaced
      // while its own components are still being updated.
      SceneManager::LoadSceneFromText(R"({"objects": [{"name": "x", "components": [{"type": "Recorder", "label": "x"}]}]})",
                                      "deferred");
      Recorder::Log().push_back("asked");
    }
    bool asked = false;
  };
  Recorder* r = MakeRecorder("here");
  r->gameObject->AddComponent<Loader>();
  Engine::StepFrames(1);
  auto log = Recorder::Take();
  // The rest of the frame still runs in the old scene.
  EXPECT_THAT(Only(log, "asked"), ElementsAre("asked"));
  // The recorder still gets its LateUpdate after the request, so the old scene finishes its frame.
  EXPECT_THAT(Only(log, "here:LateUpdate"), ElementsAre("here:LateUpdate"));
  // The new object has awoken but not started: it was built at the end of this frame, and Start
  // belongs to the next.
  EXPECT_THAT(Only(log, "x:"), ElementsAre("x:Awake", "x:OnEnable"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "deferred");
}

}  // namespace
