/*
 * Checks how a bonus offer is drawn from a list of chances, and how a trail picks its description.
 * The table tests pass a fixed draw to PickForDraw; the offer test runs the random path many times
 * from a fixed seed and then gives the service chances that cannot fill an offer.
 */
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "run/BonusController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes at most five chances, one for each name in kinds. An EngineWorld must exist before the
// call.
BonusController* Service(std::vector<float> chances) {
  GameObject* holder = GameObject::Create("Bonuses");
  auto* service = holder->AddComponent<BonusController>();
  const char* kinds[] = {"Money", "Engine", "Fuel", "GodMode", "Gravity"};
  for (size_t i = 0; i < chances.size(); ++i) {
    Bonus b;
    b.bonusID = kinds[i];
    b.icon = std::string("icon_") + kinds[i];
    b.chance = chances[i];
    service->bonusesData.push_back(b);
  }
  return service;
}

// One row of the table: offered lists the entries already in the offer, and a pick of -1 means
// none. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct DrawCase {
  const char* name;
  std::vector<float> chances;
  float draw;
  std::vector<int> offered;
  int pick;
};
// Found by the test library through the argument's type; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class BonusDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(BonusDraw, PicksTheEntryTheChancesGiveForADraw) {
  EngineWorld world;
  const DrawCase& c = GetParam();
  BonusController* service = Service(c.chances);
  service->bonuses = c.offered;
  EXPECT_EQ(service->PickForDraw(c.draw), c.pick);
}

// Neighbouring ranges share their bound: with 40 and 30, a draw of 40 fits both entry 0 and entry
// 1. The later one wins unless it is already offered. In the 25, 25, 25, 10 rows the chances add
// up to 85, yet a draw of 99 still goes to entry 3.
INSTANTIATE_TEST_SUITE_P(
    Chances, BonusDraw,
    ::testing::Values(DrawCase{"AtTheFirstBoundTheSecondWins", {40, 30, 20, 10, 0}, 40, {}, 1},
                      DrawCase{"AtTheFirstBoundTheFirstWhenTheSecondIsOffered", {40, 30, 20, 10, 0}, 40, {1}, 0},
                      DrawCase{"LowDrawGivesTheFirst", {40, 30, 20, 10, 0}, 0, {}, 0},
                      DrawCase{"FromThreeQuartersTheFourth", {25, 25, 25, 10, 0}, 75, {}, 3},
                      DrawCase{"TopDrawGivesTheFourth", {25, 25, 25, 10, 0}, 99, {}, 3},
                      DrawCase{"AnOfferedPickGivesNone", {25, 25, 25, 10, 0}, 99, {3}, -1}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Every offer holds three distinct drawn kinds (never "Gravity", entry 4), and
// chances that reach too few kinds still give an offer, with an error at start.
TEST(BonusOffer, ThreeDistinctDrawnKindsAndAnErrorForUnreachableChances) {
  EngineWorld world;
  Random::InitState(7);
  BonusController* service = Service({35, 30, 20, 15, 0});
  EXPECT_EQ(service->ReachableKinds(), 4);
  for (int i = 0; i < 1000; ++i) {
    service->StartGenerate();
    ASSERT_EQ(service->bonuses.size(), 3u);
    const std::set<int> distinct(service->bonuses.begin(), service->bonuses.end());
    ASSERT_EQ(distinct.size(), 3u);
    for (int b : service->bonuses) ASSERT_LT(b, 4);
  }

  LogCapture log;
  // Clears the instance left by the first service before a second is made in the same world.
  BonusController::instance.Reset();
  BonusController* skewed = Service({0, 0, 0, 100, 0});
  Engine::StepFrames(1);  // Start
  EXPECT_LT(skewed->ReachableKinds(), 3);
  EXPECT_TRUE(log.Contains("an offer needs three", LogLevel::Error));
  EXPECT_EQ(skewed->bonuses.size(), 3u);
}

// A trail's description follows the player's language, else its first one.
TEST(TrailDesc, ThePlayersLanguageElseTheFirstElseNothing) {
  ScopedDeviceStorage storage;
  SettingsStore::SetString("lang", "de");
  Trail both;
  both.desc = {{"en", "Dust behind the wheels"}, {"de", "Staub hinter den Rädern"}};
  EXPECT_EQ(both.GetDesc(), "Staub hinter den Rädern");
  // Has no "de" text, so the first entry is used although its language is not the player's.
  Trail russian;
  russian.desc = {{"ru", "Пыль за колёсами"}};
  EXPECT_EQ(russian.GetDesc(), "Пыль за колёсами");
  EXPECT_EQ(Trail{}.GetDesc(), "");
}

}  // namespace
