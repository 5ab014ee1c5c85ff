// The daily prize wheel: its cycle of spins and lock-out, its days, what a
// slot grants, the window over it, and the finger that flicks it.

#include "RewardsFixture.h"

#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/engine/PointerInput.h"
#include "platform/ui.h"
#include "platform/ui/PrizeWheel.h"
#include "rewards/RouletteDRController.h"
#include "rewards/RouletteDRWheel.h"
#include "rewards/UI_RouletteDR.h"
#include "rewards/UI_RouletteDRItem.h"

#include <cmath>

namespace {

RouletteDR_Reward Money(int num, int chance) {
  RouletteDR_Reward r;
  r.chance = chance;
  r.num = num;
  r.currency = {"MoneySingle", "coins", "icon_coins"};
  return r;
}

class PrizeWheelTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    playfab.isNeedConnect = true;  // offline: every push raises the save version
  }
  // A service with these days, started.
  RouletteDRController* Service(std::vector<RewardDay> days) {
    auto* s = GameObject::Create("RouletteDR")->AddComponent<RouletteDRController>();
    s->rewardsDays = std::move(days);
    Engine::StepFrames(1);
    return s;
  }
  static RewardDay Day(std::vector<RouletteDR_Reward> rewards) { return RewardDay{std::move(rewards)}; }
  // The window with its rows' parent, a lock, an advert button and a timer.
  UI_RouletteDR* Window() {
    GameObject* root = GameObject::Create("winRouletteDR");
    root->SetActive(false);
    auto* w = root->AddComponent<UI_RouletteDR>();
    w->panelItemsParent = Ref<Transform>(GameObject::Create("Items", root->transform)->transform);
    w->go_Lock = Ref<GameObject>(GameObject::Create("Lock", root->transform));
    w->go_BtnAD = Ref<GameObject>(GameObject::Create("BtnAD", root->transform));
    w->go_Timer = Ref<GameObject>(GameObject::Create("Timer", root->transform));
    w->txt_timer = Ref<Text>(GameObject::Create("txt", root->transform)->AddComponent<Text>());
    root->SetActive(true);
    return w;
  }
  // A wheel at the screen centre with its "Point" above it and slots from the shipped template.
  RouletteDRWheel* Wheel() {
    GameObject* go = GameObject::Create("Wheel");
    go->transform->SetPosition({540, 960, 0});
    wheel = go->AddComponent<PrizeWheel>();
    wheel->minSpinTime = 4;
    GameObject::Create("Point", go->transform)->transform->SetLocalPosition({0, 400, 0});
    auto* game = go->AddComponent<RouletteDRWheel>();
    game->slotsParent = Ref<Transform>(GameObject::Create("Slots", go->transform)->transform);
    Engine::StepFrames(1);
    return game;
  }
  // A finger on the wheel's rim at `fromDeg`, turned `stepDeg` a frame for `frames` frames.
  void Flick(RouletteDRWheel* game, float fromDeg, float stepDeg, int frames) {
    auto at = [](float deg) {
      const float r = deg * 6.2831855f / 360.0f;
      return Vector2{540 + 400 * std::sin(r), 960 + 400 * std::cos(r)};
    };
    GameObject* handle = game->Slots().front()->transform->Find("BG")->gameObject;
    PointerInput::Down(handle, at(fromDeg));
    for (int i = 1; i <= frames; ++i) {
      PointerInput::Move(at(fromDeg + stepDeg * static_cast<float>(i)));
      Engine::StepFrames(1);
    }
    PointerInput::Up(at(fromDeg + stepDeg * static_cast<float>(frames)));
  }
  static int Pushes() { return ProgressStore::GetInt("SaveVersion", 0); }

  EngineWorld world;
  PlayfabController playfab;
  PrizeWheel* wheel = nullptr;
};

// A fresh player: one free spin, three advert spins, then 24 hours locked; a
// spin booked within a second of the last is not counted.
TEST_F(PrizeWheelTest, OneFreeSpinThreeAdvertSpinsThenADayLocked) {
  RouletteDRController* s = Service({Day({Money(100, 1)})});
  EXPECT_EQ(s->numTryFree, 1);
  EXPECT_EQ(s->numTryAD, 3);
  s->TrySpin();
  s->TrySpin();  // within 1 s
  EXPECT_EQ(s->numTryFree, 0);
  EXPECT_EQ(s->numTryAD, 3);
  for (int left : {2, 1, 0}) {
    Engine::RunSeconds(1.1);
    s->TrySpin();
    EXPECT_EQ(s->numTryAD, left);
  }
  EXPECT_EQ(s->timeStamp, kNow + 86400);
  Advance(1);
  EXPECT_EQ(s->GetTimerAsString(), "23:59:59");
  EXPECT_FALSE(s->IsAvailable());
  Engine::RunSeconds(1.1);
  s->TrySpin();  // refused: nothing changes
  EXPECT_EQ(ProgressStore::GetInt("RouletteDR_numTryAD", -1), 0);
  Advance(86400);
  EXPECT_TRUE(s->IsAvailable());
  EXPECT_EQ(s->GetTimerAsString(), "00:00:00");
}

// Days: a stored day past the list comes round into it; a week away moves one
// day; a next-day stamp from before the clock started is replaced without a
// change; a lock-out stamp beyond 32 bits stays locked.
TEST_F(PrizeWheelTest, TheWheelDayMovesOneDayAtATime) {
  ProgressStore::SetInt("RouletteDR_day", 5);
  RouletteDRController* s = Service({Day({Money(1, 1)}), Day({Money(2, 1)}), Day({Money(3, 1)})});
  EXPECT_EQ(s->day, 2);
  s->day = 0;
  Advance(7 * 86400);
  Engine::RunSeconds(1.1);
  EXPECT_EQ(s->day, 1);
  EXPECT_EQ(s->timeStampNextDay, kNow + 7 * 86400 + 86400);
  s->timeStampNextDay = -62135596800;
  Engine::RunSeconds(1.1);
  EXPECT_EQ(s->day, 1);
  EXPECT_EQ(s->timeStampNextDay, kNow + 7 * 86400 + 86400);
  s->timeStamp = kNow + 7 * 86400 + (int64_t{1} << 31) + 100;
  EXPECT_FALSE(s->IsAvailable());
}

// A jackpot grants each other reward of its day (also one never on the wheel),
// each with its push and its row; a disk writes the key the disk window reads.
TEST_F(PrizeWheelTest, AJackpotGrantsEveryOtherRewardOfTheDay) {
  RouletteDR_Reward exp = Money(400, 0);
  exp.currency = {"ExpSingle", "exp", "icon_exp"};
  RouletteDR_Reward disk;
  disk.chance = 10;
  disk.wheel = {WheelRewardType::Disk, 2, "DuneRunner"};
  RouletteDR_Reward jackpot;
  jackpot.isJackpot = true;
  jackpot.chance = 5;
  RouletteDRController* s = Service({Day({Money(500, 30), exp, disk, jackpot})});
  UI_RouletteDR* window = Window();
  RouletteDRWheel* game = Wheel();
  ASSERT_EQ(wheel->slots.size(), 4u);
  EXPECT_TRUE(wheel->slots[1].hidden);
  EXPECT_FALSE(game->Slots()[1]->ActiveSelf());
  EXPECT_FLOAT_EQ(wheel->slots[0].fill, 30.0f / 45.0f);
  s->Today()->back().SaveReward(true);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 500);
  EXPECT_EQ(ProgressStore::GetInt("exp", 0), 400);
  EXPECT_TRUE(ProgressStore::GetBool(WheelUnlockFlag::Disk("DuneRunner", 2), false));
  EXPECT_EQ(Pushes(), 3);
  ASSERT_EQ(window->items.size(), 3u);
  EXPECT_EQ(window->items[0]->GetComponentInChildren<Text>()->text, "x500");
  EXPECT_EQ(jackpot.ResultText(), "Jackpot!");
}

// The window: the lock and the advert button after the free spin, the timer in
// the lock-out and a new cycle at the first refresh after it; a win lights the
// lamps for 3 s.
TEST_F(PrizeWheelTest, TheWindowFollowsTheCycle) {
  RouletteDRController* s = Service({Day({Money(100, 1)})});
  UI_RouletteDR* window = Window();
  EXPECT_FALSE(window->go_Lock->ActiveSelf());
  s->TrySpin();
  window->UpdateState();
  EXPECT_TRUE(window->go_Lock->ActiveSelf());
  EXPECT_TRUE(window->go_BtnAD->ActiveSelf());
  s->UpdateState();  // the advert paid
  EXPECT_FALSE(window->go_Lock->ActiveSelf());
  s->numTryAD = 0;
  s->timeStamp = kNow + 3600;
  window->UpdateState();
  EXPECT_TRUE(window->go_Lock->ActiveSelf());
  EXPECT_TRUE(window->go_Timer->ActiveSelf());
  EXPECT_EQ(window->txt_timer->text, "01:00:00");
  Advance(3600);
  Engine::RunSeconds(1.1);  // the window's own refresh
  EXPECT_EQ(s->numTryFree, 1);
  EXPECT_EQ(s->numTryAD, 3);

  GameObject* lampObject = GameObject::Create("Lamp", window->transform);
  auto* lamp = lampObject->AddComponent<UI_RouletteDR_Lamp>();
  lamp->go = Ref<GameObject>(GameObject::Create("Light", lampObject->transform));
  window->lamps = {Ref<UI_RouletteDR_Lamp>(lamp)};
  Engine::StepFrames(1);
  window->AddItem(Money(100, 1));
  EXPECT_TRUE(lamp->isFinish);
  Engine::RunSeconds(3.1);
  EXPECT_FALSE(lamp->isFinish);
}

// The flick: counter-clockwise spins nothing; slow is a tap that favours the
// slot under it once; speed 4 spins without whole turns for the minimum time;
// a spin grants its slot when it ends. The twin handle without a wheel is harmless.
TEST_F(PrizeWheelTest, AFlickSpinsTheWheelClockwiseOnly) {
  Service({Day({Money(100, 1), Money(200, 1), Money(300, 1), Money(400, 1)})});
  RouletteDRWheel* game = Wheel();
  ASSERT_EQ(game->Slots().size(), 4u);
  GameObject::Create("Twin")->AddComponent<UI_RouletteCircleItem>();

  Flick(game, 90, -8, 6);
  EXPECT_FALSE(wheel->IsSpinning());

  Flick(game, 45, 1, 4);
  EXPECT_FALSE(wheel->IsSpinning());
  EXPECT_TRUE(game->WeightRaised());
  float total = 0;
  for (const auto& slot : wheel->slots) total += slot.weight;
  EXPECT_EQ(total, 5);
  Flick(game, 200, 1, 4);  // a second slow release raises nothing more
  total = 0;
  for (const auto& slot : wheel->slots) total += slot.weight;
  EXPECT_EQ(total, 5);

  Flick(game, 10, 4, 6);
  ASSERT_TRUE(wheel->IsSpinning());
  EXPECT_EQ(wheel->maxTurns, 0);
  EXPECT_GE(wheel->maxSpinTime, wheel->minSpinTime);
  EXPECT_LT(wheel->maxSpinTime, wheel->minSpinTime + 0.01f);
  Engine::RunSeconds(wheel->minSpinTime + 0.2);
  EXPECT_FALSE(wheel->IsSpinning());
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 100 * (wheel->LastSlot() + 1));
}

}  // namespace
