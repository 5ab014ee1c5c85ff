/*
 * Checks how the game clock gets its time and keeps it. A test feeds the clock a canned service
 * answer through requester, or puts it straight on device time, then moves the device clock and
 * the frame time separately to see which one the game time follows. Times are Unix seconds with
 * the device's zone offset already added, hence the repeated 3 * 3600. The failure count and the
 * device clock are shared by the whole process, so they are set before and restored after use.
 */
#include "rewards/GameClock.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace {

class GameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameClock::ResetRun();
    // A zone other than UTC makes a forgotten or doubled offset show up as a wrong hour.
    DeviceClock::SetUtcOffset(3 * 3600);
    DeviceClock::SetFixed(1700000000);
  }
  void TearDown() override {
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
};

TEST(GameDateTimeTest, UnixSecondsTruncateTowardZero) {
  struct Case {
    double unix;
    int64_t expected;
  };
  // The negative cases tell truncation from rounding down: -1.5 gives -1, where a floor would give
  // -2.
  for (const Case& c : {Case{30, 30}, Case{-0.5, 0}, Case{-1.5, -1}, Case{59.9, 59}, Case{0, 0}}) {
    EXPECT_EQ(GameDateTime::FromUnix(c.unix).UnixSeconds(), c.expected) << c.unix;
  }
  EXPECT_EQ(GameDateTime::MinValue().UnixSeconds(), -62135596800);
}

TEST_F(GameClockTest, ServiceTimeIsConvertedToDeviceZonePlusDeviceSecond) {
  // 1700000000 is 2023-11-14 22:13:20 UTC, so the device's second of the minute is 20.
  const auto local = GameClock::ParseAnswer(R"({"currentDateTime":"2023-11-15T10:30+03:00"})");
  ASSERT_TRUE(local.has_value());
  // ParseAnswer returns seconds already shifted to local time, and ToLocal adds the offset itself,
  // so the three hours come off first. Left in, they would be counted twice and the hour would
  // read 13.
  const LocalDateTime t = DeviceClock::ToLocal(static_cast<int64_t>(*local) - 3 * 3600);
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 20);
  // A service in another zone lands on the device's local hour.
  const auto other = GameClock::ParseAnswer(R"({"currentDateTime":"2023-11-15T08:30+01:00"})");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(*other, *local);
}

TEST_F(GameClockTest, MalformedAnswersAreRejected) {
  // The last three differ from an accepted answer in one point each: a space for the T, a month
  // 13, and no zone offset.
  for (const char* text : {"", "not json", "[]", R"({"currentDateTime":5})", R"({"other":"x"})",
                           R"({"currentDateTime":"2023-11-15 10:30+03:00"})",
                           R"({"currentDateTime":"2023-13-15T10:30+03:00"})",
                           R"({"currentDateTime":"2023-11-15T10:30"})"}) {
    EXPECT_FALSE(GameClock::ParseAnswer(text).has_value()) << text;
  }
}

TEST_F(GameClockTest, ThreeFailedRequestsFallBackToDeviceTime) {
  GameClock clock;
  int requests = 0;
  // Answers inside the call, so all the retries have run by the time Start returns and no frames
  // are needed.
  clock.requester = [&](const std::string&, std::function<void(GameClock::Answer)> done) {
    ++requests;
    done({false, "", "unreachable"});
  };
  LogCapture log;
  clock.Start();
  EXPECT_EQ(requests, 3);
  EXPECT_TRUE(clock.isInitialized);
  EXPECT_TRUE(clock.isErrorConnect);
  EXPECT_EQ(clock.errorMessage, "unreachable");
  EXPECT_EQ(clock.NowUnix(), 1700000000 + 3 * 3600);
  // From the device time it goes on by the frames: moving the phone's clock does not move it.
  DeviceClock::Advance(100);
  clock.Tick(1.0f);
  EXPECT_EQ(clock.NowUnix(), 1700000001 + 3 * 3600);
  // The failure count is for the whole app run: a second clock asks no more.
  GameClock second;
  EXPECT_TRUE(second.destroyed);
}

TEST_F(GameClockTest, NetworkTimeIgnoresDeviceClockChanges) {
  GameClock clock;
  clock.requester = [](const std::string&, std::function<void(GameClock::Answer)> done) {
    // 01:13 at +03:00 is the same minute as the fixed device time, 22:13:20 UTC.
    done({true, R"({"currentDateTime":"2023-11-15T01:13+03:00"})", ""});
  };
  clock.Start();
  ASSERT_TRUE(clock.isInitialized);
  EXPECT_FALSE(clock.isErrorConnect);
  const int64_t start = clock.NowUnix();
  DeviceClock::Advance(7200);  // the player moves the phone's clock two hours on
  // Each step is a fraction of a second, so the clock has to keep the fractions: cut to whole
  // seconds per tick, the sum would stay 0.
  for (int i = 0; i < 60; ++i) clock.Tick(1.0f / 60.0f);
  EXPECT_EQ(clock.NowUnix() - start, 1);
}

TEST_F(GameClockTest, InitLocalAndUninitialisedClock) {
  GameClock clock;
  clock.Tick(10);  // not initialised: does not advance
  EXPECT_EQ(clock.NowUnix(), -62135596800);
  clock.InitLocal();
  EXPECT_TRUE(clock.isInitialized);
  EXPECT_EQ(clock.NowUnix(), 1700000000 + 3 * 3600);
}

TEST_F(GameClockTest, TimeAwayFromTheAppMovesTheClockOn) {
  EngineWorld world;
  for (bool networkTime : {true, false}) {
    GameClock::ResetRun();
    Ref<GameObject> object = GameObject::Create("GameClock");
    GameClock* clock = object->AddComponent<GameClock>();
    clock->networkTime = networkTime;
    // Set before the first frame is stepped, because Start runs in the frame loop and needs the
    // requester by then.
    clock->requester = [](const std::string&, std::function<void(GameClock::Answer)> done) {
      done({true, R"({"currentDateTime":"2023-11-15T01:13+03:00"})", ""});
    };
    Engine::StepFrames(2);
    ASSERT_TRUE(clock->isInitialized);
    const int64_t before = clock->NowUnix();
    Engine::SpendTimeAway(3600);
    EXPECT_EQ(clock->NowUnix() - before, 3600) << networkTime;
    // The hour away arrives as unscaled frame time while deltaTime stays capped, so a clock
    // counting deltaTime would lose all that lies above the cap.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 3600);
    EXPECT_LE(Time::deltaTime, Time::maximumDeltaTime);
    Object::DestroyImmediate(object.Get());
  }
}

// Readers that must work with no clock have two fallbacks: year one, or the device time. A clock
// that exists but is not initialised counts as none. 1800000000 differs from the device time, so
// the last two checks show that the clock itself answered.
TEST(GameClockReadersTest, NowForTimersWithAndWithoutAClock) {
  DeviceClock::SetUtcOffset(0);
  DeviceClock::SetFixed(1700000000);
  EXPECT_EQ(GameClock::NowUnixOrMin(), -62135596800);
  EXPECT_EQ(GameClock::NowUnixOrDevice(), 1700000000);
  {
    GameClock clock;
    EXPECT_EQ(GameClock::NowUnixOrMin(), -62135596800);  // not started: year one
    EXPECT_EQ(GameClock::NowUnixOrDevice(), 1700000000);
    clock.now = GameDateTime::FromUnix(1800000000);
    clock.isInitialized = true;
    EXPECT_EQ(GameClock::NowUnixOrMin(), 1800000000);
    EXPECT_EQ(GameClock::NowUnixOrDevice(), 1800000000);
  }
  DeviceClock::UseSystem();
  DeviceClock::SetUtcOffset(std::nullopt);
}

}  // namespace
