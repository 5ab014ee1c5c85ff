// The race car state sent each tick: what the local car writes comes back the
// same, a remote copy takes the drift flag with its own slip zeroed, and a
// malformed message is dropped with a log line instead of moving the car.

#include "multiplayer/CarStateStream.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "run/CarSlip.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CarStateStreamTest, WrittenStateReadsBackAndDrivesTheRemoteSlip) {
  EngineWorld world;
  for (bool drift : {false, true}) {
    const auto message = CarStateStream::Write(Vector3{1.5f, -2, 300}, Quaternion{0, 0.6f, 0, 0.8f}, drift);
    const auto state = CarStateStream::Read(message);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->position, (Vector3{1.5f, -2, 300}));
    EXPECT_FLOAT_EQ(state->rotation.y, 0.6f);
    EXPECT_FLOAT_EQ(state->rotation.w, 0.8f);
    EXPECT_EQ(state->isDirtDrift, drift);

    CarSlip& slip = *GameObject::Create("Car")->AddComponent<CarSlip>();
    slip.move_Def = 3;
    slip.move_Max = 7;
    slip.isDirt = slip.isDirtDrift = !drift;
    CarStateStream::ApplyToRemote(*state, slip);
    EXPECT_EQ(slip.move_Def, 0);
    EXPECT_EQ(slip.move_Max, 0);
    EXPECT_EQ(slip.isDirt, drift);
    EXPECT_EQ(slip.isDirtDrift, drift);
  }
}

TEST(CarStateStreamTest, MalformedMessagesAreLoggedAndDropped) {
  const auto good = CarStateStream::Write(Vector3{1, 2, 3}, Quaternion{0, 0, 0, 1}, true);
  auto shortMessage = good;
  shortMessage.pop_back();
  auto longMessage = good;
  longMessage.push_back(0);
  auto badFlag = good;
  badFlag.back() = 2;
  const auto notFinite =
      CarStateStream::Write(Vector3{std::numeric_limits<float>::quiet_NaN(), 0, 0}, Quaternion{0, 0, 0, 1}, false);
  const auto infinite =
      CarStateStream::Write(Vector3{0, 0, 0}, Quaternion{0, 0, std::numeric_limits<float>::infinity(), 1}, false);
  const std::vector<std::vector<uint8_t>> cases = {{}, shortMessage, longMessage, badFlag, notFinite, infinite};
  for (size_t i = 0; i < cases.size(); ++i) {
    LogCapture log;
    EXPECT_FALSE(CarStateStream::Read(cases[i]).has_value()) << "case " << i;
    EXPECT_TRUE(log.Contains("CarStateStream", LogLevel::Warning)) << "case " << i;
  }
}

}  // namespace
