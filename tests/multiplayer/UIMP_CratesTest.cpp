// The crate screen: one crate of each size in profile order, the buttons of a
// crate by its state, a recovery while the screen is open, buying with both
// prices, and an opening revealed tap by tap and granted in one commit.

#include "multiplayer/UIMP_CrateListItem.h"
#include "multiplayer/UIMP_Crates.h"
#include "multiplayer/UIMP_RewardView.h"
#include "multiplayer/crateController.h"

#include "MPMenuFixture.h"

#include "core/AllData.h"
#include "core/AvatarData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "rewards/CrateData.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CrateInfo.h"
#include "rewards/CurrencyData.h"

#include <gtest/gtest.h>

namespace {

// Runs the crate screen on a clock fixed at this moment, with crate definitions in `data->Crates`
// and the player's records in `PlayerInfo::crates`. The screen reads the profile when its root is
// activated, so tests define and own crates first and switch the root on afterwards. From there
// they click, tap or tick, and check the visible widgets, the balances and, for an opening, what
// the store holds. The last test needs no screen and covers how nested batches delay a save.
constexpr int64_t kNow = 1798761600;  // device time; there is no game clock here

// The base SetUp has to run first because it provides `data`, which the avatars are added to. The
// screen is built last and stays inactive until a test has filled the profile.
struct CratesTest : MPMenuFixture {
  UIMP_Crates* screen = nullptr;
  void SetUp() override {
    MPMenuFixture::SetUp();
    // The clock is pinned before any crate exists, as recovery times are written relative to kNow.
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kNow);
    for (const char* name : {"Avatar_A", "Avatar_B", "Avatar_C"}) {
      auto a = std::make_shared<AvatarData>();
      a->displayName = name;
      data->Avatars.push_back(a);
    }
    // A printf pattern: its single %s takes the component type, so the three reward views share
    // one layout with a name text and a number text.
    const char* views = R"({"name": "View", "components": [{"type": "%s", "txt_Name": {"ref": "name"},
        "txt_Num": {"ref": "num"}}], "children": [{"name": "name", "components": [{"type": "Text"}]},
        {"name": "num", "components": [{"type": "Text"}]}]})";
    for (auto [name, type] : {std::pair{"TestChance", "UIMP_ChanceReward"}, {"TestOne", "UIMP_CrateRewardOne"},
                              {"TestRow", "UIMP_CrateRewardList"}}) {
      // snprintf cuts the text at 511 characters, which would leave broken JSON, so enlarge the
      // buffer if the pattern grows much.
      char json[512];
      std::snprintf(json, sizeof json, views, type);
      ContentLoader::DefineTemplate(name, json);
    }
    // The mark starts inactive, so an active one was switched on by the screen.
    ContentLoader::DefineTemplate("TestListItem", R"({"name": "Item", "components": [{"type": "UIMP_CrateListItem",
        "go_Selected": {"ref": "selected"}}], "children": [{"name": "selected", "active": false}]})");
    ContentLoader::DefineTemplate("TestCrate", R"({"name": "Crate", "components": [{"type": "crateController"}]})");
    screen = MakeScreen();
  }
  void TearDown() override {
    ContentLoader::Reset();
    MPMenuFixture::TearDown();
    // Clock and offset are process-wide, so both go back to the system's values; otherwise the
    // fixed time would carry over into later tests.
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  // Returns the same object that sits in the catalogue, so a test can still set prices or rewards
  // on it and the screen sees them. Prices are left unset here.
  std::shared_ptr<CrateData> Define(const char* name, CrateData::Size size) {
    auto crate = std::make_shared<CrateData>();
    crate->crateName = name;
    crate->displayName = name;
    crate->size = size;
    crate->timeRecovery_hour = 1;
    crate->numFree_Max = 3;
    data->Crates.push_back(crate);
    return crate;
  }
  // The range runs from amount to amount + 1, yet the opening test expects exactly 7 gold from 7
  // and 8, so num_max acts as an exclusive upper bound.
  static std::shared_ptr<CrateData_Item> Currency(Currency currency, int amount) {
    auto def = std::make_shared<CurrencyData>();
    def->displayName_ = currency == Currency::Gold ? "Gold" : "Money";
    def->currency = currency;
    auto item = std::make_shared<CrateData_Item>();
    item->craft = def;
    item->num_min = amount;
    item->num_max = amount + 1;
    return item;
  }
  // Appends straight to the profile, so the order of calls is the profile order. Nothing is
  // written to the store; a test that needs it there calls SaveCrates. Mind the argument order,
  // which differs from CrateInfo's constructor: num and recovery are swapped. The day added to
  // kNow is never reached, as tests move the clock by 13 seconds at most.
  static std::shared_ptr<CrateInfo> Own(const std::shared_ptr<CrateData>& crate, int num, int64_t recovery, int free) {
    auto record = std::make_shared<CrateInfo>(crate, recovery, num, kNow + 86400, free);
    PlayerInfo::crates.push_back(record);
    return record;
  }
  UIMP_Crates* MakeScreen() {
    GameObject* root = GameObject::Create("go_Crates");
    // Switched off before the component is added, so the screen is not activated while its fields
    // are still unwired.
    root->SetActive(false);
    auto* s = root->AddComponent<UIMP_Crates>();
    s->listItemTemplate = "TestListItem";
    s->chanceRewardTemplate = "TestChance";
    s->rewardOneTemplate = "TestOne";
    s->rewardRowTemplate = "TestRow";
    s->crateTemplate = "TestCrate";
    s->window_CrateMainMenu = Child(root, "window_CrateMainMenu", true);
    s->window_CrateReward = Child(root, "window_CrateReward", false);
    s->window_CreateListRewards = Child(root, "window_CreateListRewards", false);
    s->trParent_CrateList = Child(root, "list", true)->transform;
    s->trParent_ChanceRewards = Child(root, "chances", true)->transform;
    s->rewardPanel = Child(root, "rewardPanel", true)->transform;
    s->listRewardPanel = Child(root, "listRewardPanel", true)->transform;
    s->spawnCrateObj = Child(root, "spot", true)->transform;
    // These eight objects share a name and are reached only through the fields. They start
    // inactive, so whatever a test finds active was turned on by the screen.
    for (auto field : {&UIMP_Crates::go_Timer, &UIMP_Crates::go_FreeCrates, &UIMP_Crates::btn_Open,
                       &UIMP_Crates::btn_Buy1, &UIMP_Crates::btn_Buy5, &UIMP_Crates::btn_GetAds,
                       &UIMP_Crates::img_Buy5_Icon_Gold, &UIMP_Crates::img_Buy5_Icon_Money})
      s->*field = Child(root, "widget", false);
    s->txt_Buy5_Price = Child(root, "price5", true)->AddComponent<Text>();
    s->counterRewardText = Child(root, "counter", true)->AddComponent<Text>();
    return s;
  }
  // Fixed order open, buy1, buy5, ad; the expected lists have to follow it.
  std::vector<std::string> Shown() const {
    std::vector<std::string> on;
    for (auto [field, name] : {std::pair{&UIMP_Crates::btn_Open, "open"}, {&UIMP_Crates::btn_Buy1, "buy1"},
                               {&UIMP_Crates::btn_Buy5, "buy5"}, {&UIMP_Crates::btn_GetAds, "ad"}})
      if ((screen->*field)->ActiveSelf()) on.push_back(name);
    return on;
  }
};

TEST_F(CratesTest, TheListHoldsTheFirstCrateOfEachSizeInProfileOrder) {
  auto a = Define("Small_A", CrateData::Size::Small);
  auto b = Define("Small_B", CrateData::Size::Small);
  auto c = Define("Big_C", CrateData::Size::Big);
  Own(a, 1, 0, 0);
  // Small_B is the second crate of its size and gets no list item, so three records give two
  // items.
  Own(b, 1, 0, 0);
  Own(c, 1, 0, 0);
  screen->gameObject->SetActive(true);
  ASSERT_EQ(screen->list_crateItems.size(), 2u);
  EXPECT_EQ(screen->list_crateItems[0]->gameObject->name, "Small_A");
  EXPECT_EQ(screen->list_crateItems[1]->gameObject->name, "Big_C");
  EXPECT_TRUE(screen->list_crateItems[0]->go_Selected->ActiveSelf());
  screen->list_crateItems[1]->Click();
  // The ID is the position in the list, not in the profile: Big_C is item 1 here but record 2 in
  // PlayerInfo::crates.
  EXPECT_EQ(screen->crateItemID_temp, 1);
  EXPECT_FALSE(screen->list_crateItems[0]->go_Selected->ActiveSelf());
  EXPECT_EQ(screen->crateInfo->crateName, "Big_C");
}

TEST_F(CratesTest, ButtonsFollowTheCrateState) {
  struct Case {
    const char* label;
    CrateData::Size size;
    int num;
    int64_t recovery;
    int free;
    std::vector<std::string> shown;
  };
  // The first crate has num 0 but its recovery passed a second ago, so activation already credits
  // it and only "open" shows. The Small crates get no x5 button, and the ad button appears with 2
  // free crates but not with 0.
  const Case cases[] = {
      {"medium past its recovery", CrateData::Size::Medium, 0, kNow - 1, 0, {"open"}},
      {"medium recovering", CrateData::Size::Medium, 0, kNow + 60, 0, {"buy1", "buy5"}},
      {"small with 2 free", CrateData::Size::Small, 0, kNow + 60, 2, {"buy1", "ad"}},
      {"small with none free", CrateData::Size::Small, 0, kNow + 60, 0, {"buy1"}},
  };
  for (const Case& c : cases) {
    // Every case reuses the name "Crate", so both the records and the definitions of the previous
    // case have to go.
    PlayerInfo::crates.clear();
    data->Crates.clear();
    Own(Define("Crate", c.size), c.num, c.recovery, c.free);
    // The screen is still active from the previous case, and only a new activation makes it read
    // the new profile.
    screen->gameObject->SetActive(false);
    screen->gameObject->SetActive(true);
    EXPECT_EQ(Shown(), c.shown) << c.label;
  }
  // The x5 icons and price follow whichever x5 price is set.
  for (auto [gold, money, goldIcon, moneyIcon, price] :
       {std::tuple{90, 0, true, false, "90"}, {0, 400, false, true, "400"}}) {
    // Crates[0] is now the Small crate of the last case. Its x5 button stays hidden, but SetupBtns
    // sets the icons and the price text all the same.
    data->Crates[0]->price_Gold_x5 = gold;
    data->Crates[0]->price_Money_x5 = money;
    screen->SetupBtns();
    EXPECT_EQ(screen->img_Buy5_Icon_Gold->ActiveSelf(), goldIcon);
    EXPECT_EQ(screen->img_Buy5_Icon_Money->ActiveSelf(), moneyIcon);
    EXPECT_EQ(screen->txt_Buy5_Price->text, price);
  }
}

TEST_F(CratesTest, ARecoveryWhileOpenAddsOneCrateOnce) {
  auto medium = Own(Define("Medium", CrateData::Size::Medium), 0, kNow + 2, 0);
  screen->gameObject->SetActive(true);
  EXPECT_TRUE(screen->go_Timer->ActiveSelf());
  // The recovery was 2 seconds away, so 3 seconds take the clock past it. The first Tick adds the
  // crate and the second must leave num at 1.
  DeviceClock::Advance(3);
  screen->Tick();
  screen->Tick();
  EXPECT_EQ(medium->num, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"open"});

  // A Small crate with no free crate left stays closed and is not retried each frame.
  PlayerInfo::crates.clear();
  // The clock already stands at kNow + 3, so this recovery is still 2 seconds ahead when the
  // screen is activated again, and the advance by 10 passes it while the screen is open.
  auto small = Own(Define("Small", CrateData::Size::Small), 0, kNow + 5, 0);
  screen->gameObject->SetActive(false);
  screen->gameObject->SetActive(true);
  DeviceClock::Advance(10);
  LogCapture log;
  for (int i = 0; i < 5; ++i) screen->Tick();
  EXPECT_EQ(small->num, 0);
  EXPECT_EQ(small->num_Free, 0);
}

TEST_F(CratesTest, TooLittleMoneyOpensTheMoneyTabAndStillBuysWithGold) {
  auto crate = Define("Iron", CrateData::Size::Medium);
  crate->price_Money_x1 = 300;
  crate->price_Gold_x1 = 20;
  auto record = Own(crate, 0, kNow + 60, 0);
  screen->gameObject->SetActive(true);
  // One short of the money price, while the gold matches its price exactly. Money is tried first
  // and left untouched, then the same click pays 20 gold and num goes from 0 to 1.
  PlayerInfo::money = 299;
  PlayerInfo::gold = 20;
  LogCapture log;
  screen->Click_Buy1();
  EXPECT_TRUE(log.Contains("Не хватает денег!"));
  EXPECT_EQ(PlayerInfo::money, 299);
  EXPECT_EQ(PlayerInfo::gold, 0);
  EXPECT_EQ(PlayerInfo::GetCreate("Iron")->num, 1);
}

TEST_F(CratesTest, AnOpeningRevealsLastToFirstAndGrantsEverythingOnce) {
  auto crate = Define("Gold", CrateData::Size::Big);
  crate->rewardList = {Currency(Currency::Gold, 7), Currency(Currency::Money, 40)};
  for (const auto& avatar : data->Avatars) {
    auto item = std::make_shared<CrateData_Item>();
    item->craft = avatar;
    item->num = 1;
    crate->rewardList.push_back(item);
  }
  // The two currency rewards do not count towards this number: 3 drawn rewards plus 2 currencies
  // make the 5 entries expected below.
  crate->rewardNum = 3;
  Own(crate, 2, 0, 0);
  // Puts the starting count of 2 into the store, so reading back 1 at the end shows that the
  // opening itself was saved.
  PlayerInfo::SaveCrates();
  screen->gameObject->SetActive(true);
  // The rewards are drawn here, before any tap; the taps only reveal them. That is why the content
  // can be noted down now and compared later.
  screen->Click_Open();
  ASSERT_EQ(screen->crateInfo->rewardList.size(), 5u);
  EXPECT_EQ(screen->counterRewardText->text, "5");
  std::vector<std::string> content;
  for (const auto& item : screen->crateInfo->rewardList) content.push_back(item->craft->GetDisplayName());

  // The first tap only opens the crate and reveals no reward, so five rewards take six taps and
  // the list comes on the seventh.
  screen->Tap_Crate();  // opens
  ASSERT_TRUE(screen->cc);
  EXPECT_TRUE(screen->cc->openState);
  std::vector<std::string> revealed;
  for (int i = 0; i < 5; ++i) {
    screen->Tap_Crate();
    ASSERT_TRUE(screen->rewardOne);
    revealed.push_back(screen->rewardOne->txt_Name->text);
  }
  // Single rewards appear from the end of the list to its start, while the final rows below keep
  // the list's own order.
  EXPECT_EQ(revealed, std::vector<std::string>(content.rbegin(), content.rend()));
  EXPECT_EQ(PlayerInfo::gold, 0);  // nothing granted before the last tap

  screen->Tap_Crate();  // the seventh tap lists and grants
  EXPECT_TRUE(screen->window_CreateListRewards->ActiveSelf());
  std::vector<std::string> rows;
  for (const auto& row : screen->listRows) rows.push_back(row->GetComponent<UIMP_CrateRewardList>()->txt_Name->text);
  EXPECT_EQ(rows, content);
  EXPECT_EQ(PlayerInfo::gold, 7);
  EXPECT_EQ(PlayerInfo::money, 40);
  EXPECT_EQ(PlayerInfo::GetCreate("Gold")->num, 1);

  screen->Tap_Crate();  // a further tap grants nothing again
  EXPECT_EQ(PlayerInfo::gold, 7);
  // What was committed: the crate spent and the rewards held, read back from the store.
  PlayerInfo::crates.clear();
  // The records in memory were cleared just before, so the count checked next can only come from
  // the store.
  PlayerInfo::LoadCrates("");
  EXPECT_EQ(PlayerInfo::GetCreate("Gold")->num, 1);
  EXPECT_EQ(ProgressStore::GetInt("MP_gold", 0), 7);

  screen->ReturnToCrateMainMenu();
  EXPECT_TRUE(screen->window_CrateMainMenu->ActiveSelf());
  EXPECT_TRUE(screen->listRows.empty());
}

// Uses its own scoped storage instead of the fixture, declared first so that the write below lands
// in it.
TEST(ProgressBatchTest, SavesWaitForTheOutermostBatch) {
  ScopedDeviceStorage storage;
  ProgressStore::SetInt("a", 1);
  {
    ProgressStore::Batch outer;
    {
      ProgressStore::Batch inner;
      // Inside a batch this call only asks for a save; the written value stays pending.
      ProgressStore::Save();
      EXPECT_TRUE(storage.Storage().HasPendingChanges());
    }
    // Closing the inner batch saves nothing, because the outer one is still open.
    EXPECT_TRUE(storage.Storage().HasPendingChanges());
  }
  // The outer batch has been destroyed, and its end carried out the save requested inside the
  // inner one.
  EXPECT_FALSE(storage.Storage().HasPendingChanges());
}

}  // namespace
