// The colour-grading shaders' holder: one for the whole game.

#include "core/ColorGradingData.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

// The second object is gone after one frame step, not necessarily at once, so the step must come
// before the Ref is tested for being empty.
TEST(ColorGradingData, TheFirstStaysALaterCopyDestroysItsObject) {
  EngineWorld world;
  GameObject* first = GameObject::Create("first");
  auto* kept = first->AddComponent<ColorGradingData>();
  Ref<GameObject> second(GameObject::Create("second"));
  second->AddComponent<ColorGradingData>();
  Engine::StepFrames(1);
  EXPECT_EQ(ColorGradingData::instance.Get(), kept);
  EXPECT_FALSE(second);
}
