/*
 * Checks the timer text, the angle between vectors and the connection check. The first two are
 * pure functions and need no world. The connection check answers through a callback tied to an
 * owner component, so its tests use the start-up fixture, script the reply's delay and step frames
 * past it.
 */
#include "core/Helper.h"
#include "core/startup/StartupFixture.h"

#include <cmath>

namespace {

TEST(Helper, TimerShowsMinutesAndSecondsOnly) {
  // Hours are dropped, not carried into the minutes: 3700 s is 1 h 1 min 40 s and shows 01:40.
  // Negative times show as zero.
  const std::pair<int, const char*> cases[] = {
      {3700, "01:40"}, {0, "00:00"}, {-5, "00:00"}, {-65, "00:00"}, {5, "00:05"},
      {65, "01:05"},   {59, "00:59"}, {600, "10:00"}, {3599, "59:59"}, {3600, "00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Helper::GetTimerAsString(seconds), text) << seconds;
}

TEST(Helper, AngleBetweenUnitVectors) {
  const float pi = 3.14159265f;
  EXPECT_NEAR(Helper::DotProductAngle({1, 0, 0}, {1, 0, 0}), 0, 1e-6);
  EXPECT_NEAR(Helper::DotProductAngle({1, 0, 0}, {0, 1, 0}), pi / 2, 1e-6);
  EXPECT_NEAR(Helper::DotProductAngle({1, 0, 0}, {-1, 0, 0}), pi, 1e-6);
  // A product just past 1 from rounding is clamped, never NaN.
  const float a = Helper::DotProductAngle({1.0000001f, 0, 0}, {1.0000001f, 0, 0});
  EXPECT_FALSE(std::isnan(a));
  // The arccosine is steep near 1: a product one float step below 1 already gives about 3.5e-4,
  // hence the wider tolerance.
  EXPECT_NEAR(a, 0, 1e-3);
}

struct HelperRoutine : StartupFixture {};

TEST_F(HelperRoutine, ConnectionCheckAnswersOnceTheRequestEnds) {
  for (bool reachable : {true, false}) {
    reachability->Script("CheckConnection").Answer(reachable).AfterFrames(3).Once();
    auto* owner = Spawn<Component>("Owner");
    int calls = 0;
    // Starts as the opposite of the expected answer, so an unwritten value cannot pass.
    bool answer = !reachable;
    Helper::CheckInternetConnection(*owner, [&](bool ok) {
      ++calls;
      answer = ok;
    });
    EXPECT_EQ(calls, 0);
    Engine::StepFrames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, reachable);
  }
}

TEST_F(HelperRoutine, AnAnswerAfterTheOwnerWentIsDropped) {
  reachability->Script("CheckConnection").Answer(true).AfterFrames(3).Once();
  auto* owner = Spawn<Component>("Owner");
  int calls = 0;
  Helper::CheckInternetConnection(*owner, [&](bool) { ++calls; });
  Object::Destroy(owner->gameObject);
  Engine::StepFrames(6);
  EXPECT_EQ(calls, 0);
  // Without a reachability service the answer is no, at once.
  Reachability::Uninstall();
  bool answer = true;
  Helper::CheckInternetConnection(*Spawn<Component>("Other"), [&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
}

}  // namespace
