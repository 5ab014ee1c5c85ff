/*
 * Checks how remote settings and a stored assignment become applied A/B tests, and how an applied
 * test then limits its action. The fixture replaces the controller's outside sources with lambdas
 * over its own members, so a test sets the remote values, the account age and the draw, and then
 * calls CheckRemoteSettings with the stored assignment, or "null" for none. Results are read
 * through GetAppliedTest and from the "ABTest" key in the progress store. Other tests call the
 * weighted pick and a single record's draw directly.
 */
#include "online/ABController.h"

#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ABControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambdas read the members at call time, so a test can change age, draw or the remote map
    // between two checks. A missing key returns the caller's default.
    ab.remoteValue = [this](const std::string& key, const std::string& def) {
      const auto it = remote.find(key);
      return it == remote.end() ? def : it->second;
    };
    ab.remoteCount = [this] { return static_cast<int>(remote.size()); };
    ab.accountAgeInHour = [this] { return age; };
    ab.pays = [] { return 0; };
    ab.expSingle = [] { return 0; };
    ab.randomPercent = [this] { return draw; };
  }
  // Declared before the controller, so the storage is set up first and outlives it.
  ScopedDeviceStorage storage;
  ABController ab;
  std::map<std::string, std::string> remote;
  int age = 100;
  int draw = 0;
};

TEST_F(ABControllerTest, WeightedPickFillsUpWithControl) {
  struct Case {
    int r;
    const char* variant;
  };
  // Chances add up and each upper bound is inclusive: A takes 0 to 30, B takes 31 to 60, and
  // "control" takes the rest. A draw of 31 passes A's 30 and falls within 30 + 30 = 60, which
  // gives B.
  for (const Case& c : {Case{0, "A"}, Case{30, "A"}, Case{31, "B"}, Case{60, "B"}, Case{61, "control"},
                        Case{99, "control"}}) {
    // Built anew for each draw, because the pick may append the control variant to the list it is
    // given. The returned index refers to the list after that.
    std::vector<std::shared_ptr<ABTest>> candidates{std::make_shared<ABTest>("Test_X", "A", 30, ""),
                                                    std::make_shared<ABTest>("Test_X", "B", 30, "")};
    draw = c.r;
    const auto pick = ab.TrySetActiveVariant(candidates);
    ASSERT_TRUE(pick.has_value()) << c.r;
    EXPECT_EQ(candidates[*pick]->nameVariant, c.variant) << c.r;
  }
  std::vector<std::shared_ptr<ABTest>> full{std::make_shared<ABTest>("Test_X", "A", 60, ""),
                                            std::make_shared<ABTest>("Test_X", "B", 40, "")};
  // 60 + 40 already reaches 100, so even the highest draw finds a real variant.
  draw = 99;
  ab.TrySetActiveVariant(full);
  EXPECT_EQ(full.size(), 2u);  // no control at 100 %
}

TEST_F(ABControllerTest, AssignsEligibleTestsAndStoresTheAssignment) {
  PlayfabController playfab;
  // The text begins with the on switch and the lowest account age in hours, and ends with the
  // variants. Each variant gives its chance and then its parameter. With a draw of 70 the first 50
  // is passed and 50 + 50 = 100 is not, so Variant_Bonus_2 and its 20 are chosen.
  remote["Test_Bonus"] = "True/10/0/0/Variant_Bonus_1,Variant_Bonus_2";
  remote["Variant_Bonus_1"] = "50/7";
  remote["Variant_Bonus_2"] = "50/20";
  draw = 70;
  age = 9;  // one hour too young: nothing yet
  ab.CheckRemoteSettings("null", false);
  EXPECT_EQ(ab.GetAppliedTest(ABTest_Type::Bonus), nullptr);
  age = 10;
  ab.CheckRemoteSettings("null", false);
  const ABTest* bonus = ab.GetAppliedTest(ABTest_Type::Bonus);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->nameVariant, "Variant_Bonus_2");
  EXPECT_EQ(bonus->testParamsInt, std::vector<int>{20});
  EXPECT_TRUE(bonus->isActive);
  EXPECT_EQ(ProgressStore::GetString("ABTest", ""), "Test_Bonus/Variant_Bonus_2");
  EXPECT_TRUE(playfab.isNeedReWrite);
}

TEST_F(ABControllerTest, SwitchedOffTestLeavesTheAssignment) {
  remote["Test_Bonus"] = "False/0/0/0/Variant_Bonus_1";
  remote["Test_FreeCar"] = "True/0/0/0/Variant_Free";
  remote["Variant_Free"] = "100/5";
  // Both tests come in as already assigned. The one switched off is dropped from the applied tests
  // and from the stored text, and the other one stays.
  ab.CheckRemoteSettings("Test_Bonus/Variant_Bonus_1,Test_FreeCar/Variant_Free", false);
  EXPECT_EQ(ab.GetAppliedTest(ABTest_Type::Bonus), nullptr);
  const ABTest* free = ab.GetAppliedTest(ABTest_Type::FreeCar);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->testParamsInt[0], 5);
  EXPECT_EQ(ProgressStore::GetString("ABTest", ""), "Test_FreeCar/Variant_Free");
}

TEST_F(ABControllerTest, ForcedTestWinsOverAssignedOne) {
  remote["Applied"] = "Test_Bonus,Variant_Bonus_2";
  // "abc" is not a number, so the parameter falls back to the 50 expected below.
  remote["Variant_Bonus_2"] = "100/abc";
  remote["Variant_Bonus_1"] = "100/4";
  ab.CheckRemoteSettings("Test_Bonus/Variant_Bonus_1", false);
  const ABTest* bonus = ab.GetAppliedTest(ABTest_Type::Bonus);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->nameVariant, "Variant_Bonus_2");
  EXPECT_EQ(bonus->testParamsInt, std::vector<int>{50});
  // Forced tests never reach the stored assignment.
  EXPECT_EQ(ProgressStore::GetString("ABTest", ""), "Test_Bonus/Variant_Bonus_1");
}

TEST_F(ABControllerTest, WithoutRemoteValuesStoredTestsApplyAtFullChance) {
  ab.CheckRemoteSettings("Test_FreeCar/Variant_Free", true);
  const ABTest* free = ab.GetAppliedTest(ABTest_Type::FreeCar);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->chance, 100);
  // With no remote value to read, the parameter is a fallback of 1, which also serves as the play
  // limit in the next test.
  EXPECT_EQ(free->testParamsInt[0], 1);
  EXPECT_EQ(ab.GetAppliedTest(ABTest_Type::RepairCar), nullptr);
}

TEST_F(ABControllerTest, FreeCarActionCountsPlaysOfTheCurrentCar) {
  ab.CheckRemoteSettings("Test_FreeCar/Variant_Free", true);
  // GetAppliedTest returns a pointer to const, while the calls below change the play count.
  auto* free = const_cast<ABTest*>(ab.GetAppliedTest(ABTest_Type::FreeCar));
  ASSERT_NE(free, nullptr);
  ABTest::currentCarSource = [] { return std::string("MiJeep"); };
  EXPECT_TRUE(free->isAction());
  EXPECT_EQ(free->CalculatePlaysByCar("MiJeep", true), 1);
  EXPECT_FALSE(free->isAction());  // limit 1 reached
  // A car outside the catalogue is not counted, even when a play is reported for it.
  ABTest::isCatalogueCar = [](const std::string& name) { return name == "MiJeep"; };
  EXPECT_EQ(free->CalculatePlaysByCar("Unknown", true), 0);
  // Both hooks are static and would stay set for later tests.
  ABTest::currentCarSource = nullptr;
  ABTest::isCatalogueCar = nullptr;
}

TEST_F(ABControllerTest, FirstCheckArmsOneRecheck) {
  ab.CheckRemoteSettings("null", false);
  EXPECT_TRUE(ab.isNeedCheck);
  // 300 ticks of 1/60 s make five seconds; the two extra ones allow for rounding in the float sum.
  for (int i = 0; i < 5 * 60 + 2; ++i) ab.Tick(1.0f / 60.0f);
  EXPECT_FALSE(ab.isNeedCheck);
}

}  // namespace

namespace {

TEST_F(ABControllerTest, ARecordDrawsItsChanceOnceAndTheTestDrawSumsToItsCount) {
  ABTest test("Test_Bonus", "Variant_Bonus_1", 30, "3");
  EXPECT_TRUE(test.TrySetActive([] { return 30; }));  // the boundary is inside
  EXPECT_TRUE(test.TrySetActive([] { return 99; }));  // drawn once: the first answer stands
  ABTest missed("Test_Bonus", "Variant_Bonus_2", 30, "3");
  EXPECT_FALSE(missed.TrySetActive([] { return 31; }));

  ab.randomPercent = nullptr;  // the engine's own draws
  const std::vector<std::string> counts = [&] {
    std::vector<std::string> parts;
    std::string text = ab.TestRandom(), part;
    // The added slash closes the last number, which would otherwise never reach the list.
    for (char c : text + "/") {
      if (c == '/') parts.push_back(part), part.clear();
      else part += c;
    }
    return parts;
  }();
  ASSERT_EQ(counts.size(), 5u);
  int sum = 0;
  for (const std::string& c : counts) sum += std::stoi(c);
  // Each draw lands in exactly one slot, so the five counts add up to all 3000 draws.
  EXPECT_EQ(sum, 3000);
  // About 1500 against 150 is expected, a gap wide enough for a test on real random draws.
  EXPECT_GT(std::stoi(counts[4]), std::stoi(counts[0]));  // the 50 % rest outweighs the 5 % variant
}

}  // namespace
