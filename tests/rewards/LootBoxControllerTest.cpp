// The garage's loot boxes on the shipped window: keys, the daily reset on the
// device calendar, the five outcomes and the two advert rewards.

#include "rewards/LootBoxController.h"

#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"
#include "shop/admanager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int64_t kMay1 = 1714554000;  // 2024-05-01 09:00 UTC

class LootBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetMemoryMB(4000);
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kMay1);
    ads.showRewarded = [this] { ++videos; };
  }
  void TearDown() override {
    Device::Reset();
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  // The window as the menu scene holds it, opened (which starts it).
  void Open() {
    const auto errors = SceneManager::LoadSceneFromText(
        R"({"objects":[{"name":"Hub","children":[{"template":"Hub_winLootBox"}]}]})", "menu");
    ASSERT_TRUE(errors.empty()) << errors.front();
    hub = GameObject::Find("Hub");
    ASSERT_NE(hub, nullptr);
    box = At("")->GetComponent<LootBoxController>();
    ASSERT_NE(box, nullptr);
    At("")->SetActive(true);
    Engine::StepFrames(1);
  }
  GameObject* At(const std::string& path) {
    Transform* t = hub->transform->Find(path.empty() ? "winLootBox" : "winLootBox/" + path);
    return t != nullptr ? t->gameObject : nullptr;
  }
  void Tap(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<Button>()->Click()) << path;
  }
  std::string Keys() { return At("keys/count")->GetComponent<Text>()->text; }
  bool Opened(int i) { return At("Box_" + std::to_string(i) + "/open")->ActiveSelf(); }

  ScopedDeviceStorage storage;
  EngineWorld world;
  RewardWorking reward;
  admanager ads;
  GameObject* hub = nullptr;
  LootBoxController* box = nullptr;
  int videos = 0;
};

TEST_F(LootBoxTest, AFreshPlayerOpensOneBoxThenMeetsTheNoKeyPanel) {
  Open();
  EXPECT_EQ(Keys(), "1");
  for (int i = 0; i < LootBoxController::kBoxes; ++i) EXPECT_FALSE(Opened(i)) << i;
  EXPECT_EQ(ProgressStore::GetInt("lootBoxDay", 50), 1);

  Tap("Box_0");
  EXPECT_EQ(Keys(), "0");
  EXPECT_EQ(ProgressStore::GetInt("keys", -1), 0);
  EXPECT_TRUE(Opened(0));
  EXPECT_FALSE(At("Box_0/close")->ActiveSelf());
  EXPECT_TRUE(ProgressStore::GetBool("lootBox0", false));
  EXPECT_TRUE(At("rewardPanel")->ActiveSelf());
  int shown = 0;
  for (const char* p : {"rewardPanel/rewardGold", "rewardPanel/rewardExp", "rewardPanel/rewardDisk"})
    shown += At(p)->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(box->lastMotion, box->motion_name);

  Tap("Box_1");
  EXPECT_TRUE(At("notKey")->ActiveSelf());
  EXPECT_EQ(box->lastMotion, "Motiona8d41");
  EXPECT_FALSE(Opened(1));
  EXPECT_EQ(ProgressStore::GetInt("keys", -1), 0);

  // A key from an advert does not open a box already opened today.
  Tap("notKey/btnGetKey");
  EXPECT_EQ(videos, 1);
  ads.rewardOfRewardedVideo();
  EXPECT_EQ(Keys(), "1");
  EXPECT_EQ(ProgressStore::GetInt("keys", -1), 1);
  Tap("Box_0");
  EXPECT_EQ(Keys(), "1");
  // A second advert pays nothing to the handler that took itself out.
  ads.rewardOfRewardedVideo();
  EXPECT_EQ(ProgressStore::GetInt("keys", -1), 1);
}

TEST_F(LootBoxTest, TheDailyResetFollowsTheDayOfTheMonth) {
  struct Case {
    int keys;
    int64_t later;  // seconds after the boxes were opened
    int keysAfter;
    bool reset;
  };
  const Case cases[] = {
      {3, 86400, 3, true},          // the next day keeps a larger count
      {0, 86400, 1, true},          // and tops none up to one
      {0, 3600, 0, false},          // the same day changes nothing
      {0, 31 * 86400, 0, false},    // 1 June: the same day of a later month
  };
  for (const Case& c : cases) {
    ProgressStore::SetInt("lootBoxDay", 1);  // opened on 1 May
    ProgressStore::SetBool("lootBox2", true);
    ProgressStore::SetInt("keys", c.keys);
    DeviceClock::SetFixed(kMay1 + c.later);
    Open();
    EXPECT_EQ(Keys(), std::to_string(c.keysAfter)) << c.later;
    EXPECT_EQ(Opened(2), !c.reset) << c.later;
  }
}

TEST_F(LootBoxTest, OutcomesPayWithinTheirRangesAndWriteTheWheelKeys) {
  Open();
  Random::InitState(7);
  std::set<int> truckTyres;
  for (int n = 0; n < 300; ++n) {
    const int money = ProgressStore::GetInt("money", 0), exp = ProgressStore::GetInt("exp", 0);
    box->GiveOutcome(0);
    const int a = ProgressStore::GetInt("money", 0) - money;
    EXPECT_TRUE(a >= 1000 && a < 3000) << a;
    EXPECT_EQ(At("rewardPanel/rewardGold/text")->GetComponent<Text>()->text, std::to_string(a));
    box->GiveOutcome(1);
    const int b = ProgressStore::GetInt("exp", 0) - exp;
    EXPECT_TRUE(b >= 200 && b < 8000) << b;
    EXPECT_TRUE(At("rewardPanel/rewardExp")->ActiveSelf());
    EXPECT_FALSE(At("rewardPanel/rewardGold")->ActiveSelf());
    box->GiveOutcome(4);
    for (int i = 0; i < 4; ++i)
      if (ProgressStore::GetBool(WheelUnlockFlag::Tire("HaulTruck", i), false)) truckTyres.insert(i);
  }
  EXPECT_EQ(truckTyres, (std::set<int>{0, 1}));  // both truck tyres, never past the icons
  EXPECT_TRUE(At("rewardPanel/rewardDisk")->ActiveSelf());

  // A tyre of a car: its key, its icon and "<car name> <tyres>".
  auto carTyres = [] {
    int flags = 0;
    for (const char* car : {"MiJCar", "MiJeep", "DuneRunner", "SandStorm"})
      for (int i = 0; i < 3; ++i) flags += ProgressStore::GetBool(WheelUnlockFlag::Tire(car, i), false) ? 1 : 0;
    return flags;
  };
  ASSERT_EQ(carTyres(), 0);
  box->GiveOutcome(2);
  EXPECT_EQ(carTyres(), 1);
  EXPECT_EQ(At("rewardPanel/rewardDisk/icon")->GetComponent<Image>()->sprite.rfind("icon_tire_", 0), 0u);
  EXPECT_NE(At("rewardPanel/rewardDisk/text")->GetComponent<Text>()->text.find(' '), std::string::npos);

  // Nothing to draw a part from: money instead.
  box->cars.clear();
  const int before = ProgressStore::GetInt("money", 0);
  box->GiveOutcome(3);
  EXPECT_GE(ProgressStore::GetInt("money", 0) - before, 1000);
  EXPECT_TRUE(At("rewardPanel/rewardGold")->ActiveSelf());
}

TEST_F(LootBoxTest, TheRefreshAdvertClosesEveryBox) {
  Open();
  ProgressStore::SetInt("keys", 2);
  Open();
  Tap("Box_3");
  Tap("Box_4");
  ASSERT_TRUE(Opened(3) && Opened(4));
  Tap("btnRefresh");
  ads.rewardOfRewardedVideo();
  for (int i = 0; i < LootBoxController::kBoxes; ++i) {
    EXPECT_FALSE(Opened(i)) << i;
    EXPECT_FALSE(ProgressStore::GetBool("lootBox" + std::to_string(i), true)) << i;
  }
  EXPECT_EQ(Keys(), "0");
}

}  // namespace
