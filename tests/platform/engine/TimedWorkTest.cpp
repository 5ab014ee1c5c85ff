// Delayed calls, routines and tweens: when they run, and that they never run
// for an object that is gone.

#include "Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Each routine appends to log when it resumes, mostly with the frame or step number, so one list
// shows both the order and the moment of every resumption.
class Worker : public Component {
 public:
  std::vector<std::string> log;
  Worker() {
    // Invoke looks methods up by this string, so a call under a name not registered here is
    // refused. The lambda holds this and is valid only while the component lives.
    RegisterMethod("Ping", [this] { log.push_back(fmt::format("Ping@{}", Time::frameCount)); });
  }
  Routine Waits(float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds(seconds);
    log.push_back(fmt::format("after@{}", Time::frameCount));
  }
  Routine RealWait(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back(fmt::format("real@{}", Time::frameCount));
  }
  Routine Frames(int n) {
    // The wait comes before the entry: Frames(2) started before frame 1 logs frame@1 and frame@2,
    // and n of 0 logs nothing.
    for (int i = 0; i < n; ++i) {
      co_yield nullptr;
      log.push_back(fmt::format("frame@{}", Time::frameCount));
    }
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate();
    log.push_back(fmt::format("fixed@{}", Time::fixedStepCount));
  }
  // The suspended routine keeps only the pointer, so the caller's bool must outlive the wait.
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back(fmt::format("until@{}", Time::frameCount));
  }
  Routine Inner() {
    co_await NextFrame();
    log.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer");
  }
  // This waits on a routine already started elsewhere, whereas Outer awaits one it creates itself.
  // The tag is taken by value because a reference to the caller's temporary would dangle once the
  // routine suspends.
  Routine AwaitStarted(Coroutine other, std::string tag) {
    co_await other;
    log.push_back(tag);
  }
};

class TimedWorkTest : public ::testing::Test {
 protected:
  Worker* MakeWorker() { return GameObject::Create("worker")->AddComponent<Worker>(); }
  // A new fixture is built for each test, and the expected frame numbers count from the start of
  // its world.
  EngineWorld world;
};

TEST_F(TimedWorkTest, InvokeRunsAfterItsDelayInScaledTime) {
  Worker* w = MakeWorker();
  Time::timeScale = 0.5f;
  w->Invoke("Ping", 0.5f);  // one simulated second at half speed
  EXPECT_TRUE(w->IsInvoking("Ping"));
  // 59 frames at half speed are 59/60 * 0.5 = 0.492 scaled seconds, just short of the 0.5 delay;
  // the next frame reaches it.
  Engine::StepFrames(59);
  EXPECT_TRUE(w->log.empty());
  Engine::StepFrames(1);
  EXPECT_THAT(w->log, ElementsAre("Ping@60"));
  EXPECT_FALSE(w->IsInvoking("Ping"));
}

TEST_F(TimedWorkTest, InvokeRepeatingRunsUntilCancelled) {
  Worker* w = MakeWorker();
  w->InvokeRepeating("Ping", 0.0f, 0.5f);
  // Stopping at 1.2 s keeps the count away from a boundary: the third call came at 1.0 and the
  // fourth would come at 1.5.
  Engine::RunSeconds(1.2);
  EXPECT_EQ(w->log.size(), 3u);  // at 0, 0.5 and 1.0
  w->CancelInvoke("Ping");
  Engine::RunSeconds(1);
  EXPECT_EQ(w->log.size(), 3u);
  EXPECT_FALSE(w->IsInvoking());
}

TEST_F(TimedWorkTest, InvokeOfAnUnregisteredMethodIsLoggedAndIgnored) {
  LogCapture capture;
  Worker* w = MakeWorker();
  w->Invoke("Missing", 0.1f);
  EXPECT_FALSE(w->IsInvoking());
  EXPECT_TRUE(capture.Contains("Missing", LogLevel::Error));
}

TEST_F(TimedWorkTest, DestroyedObjectsNeverRunTheirPendingCallsAndRoutines) {
  Worker* w = MakeWorker();
  // The Ref turns false when the component is destroyed, while the raw pointer w would simply
  // dangle.
  Ref<Worker> ref(w);
  w->Invoke("Ping", 0.1f);
  w->StartCoroutine(w->Waits(0.1f));
  w->StartCoroutine(w->Frames(10));
  Engine::StepFrames(1);
  ASSERT_THAT(w->log, ElementsAre("begin", "frame@1"));
  std::vector<std::string>* log = &w->log;
  Object::Destroy(w->gameObject);
  // The destroy happens at the end of this frame; nothing runs after the mark either.
  Engine::StepFrames(1);
  EXPECT_FALSE(ref);
  (void)log;  // the component, and its log, are gone: reading it would be a use after free
  // One second is longer than both 0.1 s delays and the ten frames, so a leftover entry would have
  // come due by now.
  Engine::RunSeconds(1);
  EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
  EXPECT_EQ(InvokeScheduler::Get().Pending(), 0u);
}

TEST_F(TimedWorkTest, RoutineWaitsEachKindOfWait) {
  Worker* w = MakeWorker();
  bool flag = false;
  Time::timeScale = 0.5f;
  w->StartCoroutine(w->Waits(0.25f));    // 0.5 real seconds: frame 30
  w->StartCoroutine(w->RealWait(0.25f)); // 0.25 real seconds: frame 15
  w->StartCoroutine(w->Frames(2));       // frames 1 and 2
  w->StartCoroutine(w->Until(&flag));
  Engine::StepFrames(10);
  // The flag changes between frames 10 and 11, so the predicate first sees true in frame 11.
  flag = true;
  Engine::StepFrames(25);
  // Entries stand in the order the waits end, not the order the routines were started.
  EXPECT_THAT(w->log, ElementsAre("begin", "frame@1", "frame@2", "until@11", "real@15", "after@30"));
}

TEST_F(TimedWorkTest, WaitForFixedUpdateResumesAfterTheNextPhysicsStep) {
  Worker* w = MakeWorker();
  w->StartCoroutine(w->Fixed());
  Engine::StepFrames(1);  // no step in the first 1/60 s
  EXPECT_TRUE(w->log.empty());
  // Two frames are 0.033 s, which holds one 0.02 s step but not two.
  Engine::StepFrames(1);
  EXPECT_THAT(w->log, ElementsAre("fixed@1"));
}

TEST_F(TimedWorkTest, AwaitingARoutineWaitsForItsEnd) {
  Worker* w = MakeWorker();
  w->StartCoroutine(w->Outer());
  EXPECT_TRUE(w->log.empty());
  // The outer routine resumes in the same frame in which the inner one ends, with no extra frame
  // between them.
  Engine::StepFrames(1);
  EXPECT_THAT(w->log, ElementsAre("inner", "outer"));
}

TEST_F(TimedWorkTest, ManyOwnersGoAtOnceAndOnlyTheirRoutinesStop) {
  // Every other worker is destroyed in one frame; the others keep their routines, their
  // place among the roots, and the routines waiting on another's end still go on.
  std::vector<Worker*> workers;
  for (int i = 0; i < 400; ++i) {
    workers.push_back(MakeWorker());
    workers.back()->gameObject->name = fmt::format("w{}", i);
    // A thousand frames outlast the test, so these routines leave the count only when their owner
    // is destroyed.
    workers.back()->StartCoroutine(workers.back()->Frames(1000));
  }
  Worker* keeper = workers[1];
  Coroutine inner = keeper->StartCoroutine(keeper->Frames(3));
  keeper->StartCoroutine(keeper->AwaitStarted(inner, "first"));
  keeper->StartCoroutine(keeper->AwaitStarted(inner, "second"));
  Worker* lost = workers[0];
  // The waiter belongs to the lost object but the awaited routine belongs to the keeper. That
  // routine lives on and ends in frame 2, when it must not resume a waiter whose owner is gone.
  lost->StartCoroutine(lost->AwaitStarted(keeper->StartCoroutine(keeper->Frames(2)), "never"));
  for (size_t i = 0; i < workers.size(); i += 2) Object::Destroy(workers[i]->gameObject);
  Engine::StepFrames(1);
  // 200 long routines of the survivors, then the keeper's inner routine with its two waiters, then
  // the keeper's two-frame routine, which has one frame left.
  EXPECT_EQ(RoutineScheduler::Get().Count(), 200u + 3u + 1u);
  std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 200u);
  // Survivors close up without changing order: place 0 holds w1 and place 199 holds w399.
  for (size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(roots[i]->name, fmt::format("w{}", 2 * i + 1));
  EXPECT_EQ(GameObject::Find("/w399"), workers[399]->gameObject);
  EXPECT_EQ(GameObject::Find("/w398"), nullptr);
  Engine::StepFrames(3);
  auto first = std::find(keeper->log.begin(), keeper->log.end(), "first");
  ASSERT_NE(first, keeper->log.end());
  ASSERT_NE(first + 1, keeper->log.end());
  // Both waiters resume one right after the other, in the order in which they began to wait.
  EXPECT_EQ(*(first + 1), "second");
  EXPECT_EQ(RoutineScheduler::Get().Count(), 200u);
}

TEST_F(TimedWorkTest, HidingTheObjectStopsItsRoutinesButNotItsDelayedCalls) {
  Worker* w = MakeWorker();
  w->StartCoroutine(w->Frames(5));
  w->Invoke("Ping", 0.05f);
  // Hidden before any frame has passed, so the routine never gets to log. The delayed call of 0.05
  // s still comes due after three frames.
  w->gameObject->SetActive(false);
  Engine::StepFrames(6);
  EXPECT_THAT(w->log, ElementsAre("Ping@3"));
  EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
  // A hidden object cannot start a routine.
  LogCapture capture;
  EXPECT_FALSE(w->StartCoroutine(w->Frames(1)));
}

TEST_F(TimedWorkTest, StopCoroutineByHandleAndByName) {
  Worker* w = MakeWorker();
  Coroutine a = w->StartCoroutine(w->Frames(5));
  w->StartCoroutine("named", w->Frames(5));
  EXPECT_TRUE(a.IsRunning());
  w->StopCoroutine(a);
  // The second routine's handle was not kept, so the name is the only way to reach it.
  w->StopCoroutine("named");
  EXPECT_FALSE(a.IsRunning());
  Engine::StepFrames(3);
  EXPECT_TRUE(w->log.empty());
}

// --- events ---

TEST_F(TimedWorkTest, EventRaiseWorksOnASnapshot) {
  Event<int> e;
  std::vector<std::string> calls;
  GameObject* owner = GameObject::Create("owner");
  e.Add(owner, "self", [&](int v) {
    calls.push_back(fmt::format("self{}", v));
    e.Remove(owner, "self");  // removes itself
    // The handler still uses its captures after removing itself, so a raise has to keep the
    // running handler alive.
    e.Add(owner, "late", [&](int x) { calls.push_back(fmt::format("late{}", x)); });
  });
  e.Add(owner, "other", [&](int v) { calls.push_back(fmt::format("other{}", v)); });
  e.Raise(1);
  EXPECT_THAT(calls, ElementsAre("self1", "other1"));  // the late one waits for the next raise
  calls.clear();
  e.Raise(2);
  // The late handler was added after the other one, so it also runs after it.
  EXPECT_THAT(calls, ElementsAre("other2", "late2"));
}

TEST_F(TimedWorkTest, EventCountsDuplicatesAndDropsHandlersOfDestroyedOwners) {
  Event<> e;
  int calls = 0;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  e.Add(a, "h", [&] { ++calls; });
  e.Add(a, "h", [&] { ++calls; });
  // Adding 100 instead of 1 lets the total show who ran: 102 is both handlers of a and the one of
  // b.
  e.Add(b, "h", [&] { calls += 100; });
  e.Raise();
  EXPECT_EQ(calls, 102);
  EXPECT_TRUE(e.Remove(a, "h"));  // one of the two
  Object::Destroy(b);
  // The destroy takes effect at the end of a frame, so one must pass before b's handler is
  // dropped.
  Engine::StepFrames(1);
  calls = 0;
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.Count(), 1u);
}

// --- tweens ---

TEST_F(TimedWorkTest, TweenReplacedUnderItsNameStopsWhereItIsAndNeverCompletes) {
  Vector3 at;
  int firstDone = 0, secondDone = 0;
  Tween::Move("Move", {0, 0, 0}, {10, 0, 0}, 1.0f)
      .OnUpdate([&](Vector3 v) { at = v; })
      .OnComplete([&] { ++firstDone; });
  Engine::RunSeconds(0.5);
  const float halfway = at.x;
  EXPECT_NEAR(halfway, 5.0f, 0.2f);
  // The same name replaces the running tween, and the new one begins from the last value the old
  // one reported.
  Tween::Move("Move", at, {0, 10, 0}, 0.5f)
      .OnUpdate([&](Vector3 v) { at = v; })
      .OnComplete([&] { ++secondDone; });
  // One second outlasts both the new tween and the half second the old one had left, so a
  // surviving old tween would have completed and been counted.
  Engine::RunSeconds(1);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  // Exact equality holds only if the last update delivers the end value itself, not a rounded
  // blend.
  EXPECT_EQ(at, Vector3(0, 10, 0));
  EXPECT_FALSE(Tween::IsRunning("Move"));
}

TEST_F(TimedWorkTest, TweenEasesStartsNextFrameAndStopsWithItsOwner) {
  GameObject* owner = GameObject::Create("owner");
  std::vector<float> values;
  bool done = false;
  Tween::Value("ease", 0, 1, 0.5f)
      .SetEase(Ease::InQuad)
      .SetOwner(owner)
      .OnUpdate([&](float v) { values.push_back(v); })
      .OnComplete([&] { done = true; });
  EXPECT_TRUE(values.empty());
  Engine::StepFrames(15);
  ASSERT_EQ(values.size(), 15u);
  EXPECT_NEAR(values.back(), 0.25f, 1e-3f);  // halfway in time, a quarter of the way eased
  // Progress is the share of time passed, before easing: 15 frames are 0.25 s of 0.5 s, while the
  // eased value is 0.5 squared.
  EXPECT_NEAR(Tween::Progress("ease"), 0.5f, 1e-3f);
  Object::Destroy(owner);
  Engine::RunSeconds(1);
  EXPECT_FALSE(done);
  // The owner lasts until the end of the next frame, so the tween updates once more: 15 + 1
  // values.
  EXPECT_EQ(values.size(), 16u);
}

}  // namespace
