// The way into multiplayer: the paid and the free unlock, the ticket pool and
// its refill by the day of the month, the advert that pays tickets once, the
// experience notice, and the room-choice panel with the friend code the relay gets.

#include "multiplayer/MP_OpenController.h"
#include "multiplayer/UIMP_ModesGame.h"
#include "multiplayer/UI_Multyplayer.h"
#include "multiplayer/UI_PlayerInfo.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/ads/LocalAds.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

namespace {

// Drives the screens on the way into a race with hand-built objects and checks what they leave in
// ProgressStore and which panels they show. SetUp empties the saved progress and PlayerInfo, so a
// test starts from nothing and writes just the values it needs. The ticket tests build their
// screen hidden with TicketScreen, and ShowOn then opens it on a chosen day, which is when the
// refill and the experience check run. A ticket count that must not be refilled is therefore
// stored after ShowOn. TearDown gives the device clock back, because its setting would outlive the
// test.
struct EntryTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  void SetUp() override {
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
  }
  void TearDown() override {
    PlayerInfo::Reset();
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  static GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* object = GameObject::Create(name, parent->transform);
    object->SetActive(active);
    return object;
  }
  // The ticket screen, hidden, with its count text and panels.
  UI_Multyplayer* TicketScreen() {
    GameObject* root = GameObject::Create("Tickets");
    // The root goes inactive before the component is added, so the screen cannot open until its
    // fields are set and ShowOn has fixed the day.
    root->SetActive(false);
    auto* screen = root->AddComponent<UI_Multyplayer>();
    screen->countTicketsText = Child(root, "count")->AddComponent<Text>();
    screen->notReady = {Child(root, "needExp")};
    screen->panelPrice = Child(root, "panelPrice", false);
    screen->dontHaveTicket = Child(root, "noTicket", false);
    screen->connecting = Child(root, "connecting", false);
    return screen;
  }
  static void ShowOn(UI_Multyplayer* screen, int day) {
    // Hiding first makes the last line a real change from hidden to shown even when the screen is
    // already open. The clock is set in between, so the opening screen reads the new day.
    screen->gameObject->SetActive(false);
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(DayUnix(day));
    screen->gameObject->SetActive(true);
  }
  // Noon of a day of January 2027 (device time, UTC here).
  static int64_t DayUnix(int day) { return 1798761600 + int64_t(day - 1) * 86400 + 43200; }
};

TEST_F(EntryTest, PaidUnlockTakesTheStoredMoneyOrShowsTheNotice) {
  PlayfabController playfab;
  playfab.isNeedConnect = true;
  AnalyticEvents analytics;
  GameObject* panel = GameObject::Create("winMPOpen");
  auto* unlock = panel->AddComponent<MP_OpenController>();
  unlock->nmoney = Child(panel, "nmoney", false);

  // One short of the price of 10000, so this and the second attempt below test both sides of the
  // limit.
  ProgressStore::SetInt("money", 9999);
  EXPECT_FALSE(unlock->GetAccess());
  EXPECT_TRUE(unlock->nmoney->ActiveSelf());
  EXPECT_FALSE(ProgressStore::GetBool("accessMP", false));
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 9999);
  EXPECT_FALSE(ProgressStore::GetBool("AdjustMP", false));  // no PvP event

  ProgressStore::SetInt("money", 10000);
  EXPECT_TRUE(unlock->GetAccess());
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(ProgressStore::GetInt("money", -1), 0);
  EXPECT_TRUE(ProgressStore::GetBool("accessMP", false));
  EXPECT_TRUE(PlayerInfo::isAvailableMP);
  EXPECT_TRUE(ProgressStore::GetBool("AdjustMP", false));  // the PvP "PvP_open" event
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);  // the save was pushed

  // Shown again after the unlock, the panel hides itself at once.
  panel->SetActive(true);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(EntryTest, FreeUnlockCostsNothing) {
  AnalyticEvents analytics;
  GameObject* panel = GameObject::Create("winMPOpen");
  auto* unlock = panel->AddComponent<MP_OpenController>();
  // Far below the paid price, so an unlock that went through the paid check would be refused here.
  ProgressStore::SetInt("money", 500);
  unlock->GetAccessFree();
  EXPECT_TRUE(ProgressStore::GetBool("accessMP", false));
  EXPECT_TRUE(ProgressStore::GetBool("AdjustMP", false));
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 500);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(EntryTest, TicketsRefillOnANewDayOfTheMonthOnly) {
  UI_Multyplayer* screen = TicketScreen();
  ShowOn(screen, 10);  // first start: nothing stored
  EXPECT_EQ(screen->countTicketsText->text, "3");
  EXPECT_EQ(ProgressStore::GetInt("ticketsDay", 0), 10);
  EXPECT_EQ(ProgressStore::GetInt("tickets", 0), 3);

  struct Case {
    int held, after;
  };
  int day = 10;
  // The cases fall on days 11, 12 and 13. A refill lifts the pool to 3 and does not add 3: 7 stays
  // 7, while 1 and -1 both become 3.
  for (const Case& c : {Case{7, 7}, Case{1, 3}, Case{-1, 3}}) {
    ProgressStore::SetInt("tickets", c.held);
    ShowOn(screen, ++day);
    EXPECT_EQ(ProgressStore::GetInt("tickets", 0), c.after) << c.held;
    EXPECT_EQ(screen->countTicketsText->text, std::to_string(c.after)) << c.held;
  }
  // The same day of the month again (as after exactly a month away) does not refill.
  ProgressStore::SetInt("tickets", 0);
  // The loop left day at 13, the day already stored by its last refill.
  ShowOn(screen, day);
  EXPECT_EQ(ProgressStore::GetInt("tickets", -9), 0);
}

TEST_F(EntryTest, JoiningSpendsATicketWithoutFloorAndPlayNeedsOne) {
  UI_Multyplayer* screen = TicketScreen();
  ShowOn(screen, 3);
  ProgressStore::SetInt("tickets", 0);
  screen->PlayMP();
  EXPECT_TRUE(screen->dontHaveTicket->ActiveSelf());
  EXPECT_FALSE(screen->connecting->ActiveSelf());
  // JoinRoom subtracts without looking at the count, so 0 becomes -1; the refill test covers such
  // a negative pool.
  screen->JoinRoom();
  EXPECT_EQ(ProgressStore::GetInt("tickets", 0), -1);
  ProgressStore::SetInt("tickets", 1);
  screen->PlayMP();
  EXPECT_TRUE(screen->connecting->ActiveSelf());
  EXPECT_EQ(ProgressStore::GetInt("tickets", 0), 1);  // play spends nothing
}

TEST_F(EntryTest, OneAdvertPaysTwoTicketsOnceEvenAfterADoubleTap) {
  LocalAdsConfig config;
  config.memoryMB = 4000;
  config.link = NetworkLink::LocalArea;
  // The provider is installed for the whole process, so the test must reach Uninstall at its end;
  // the checks in between are EXPECTs, which do not return early.
  Ads::Install(std::make_shared<LocalAds>(config));
  auto* ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
  UI_Multyplayer* screen = TicketScreen();
  ShowOn(screen, 4);
  ProgressStore::SetInt("tickets", 0);
  // Two taps before the advert ends must leave one handler waiting: a single finish then pays 0 +
  // 2 = 2, where two handlers would pay 4.
  screen->AddTickets();
  screen->AddTickets();
  ads->AdsFinished.Raise();
  EXPECT_EQ(ProgressStore::GetInt("tickets", -1), 2);
  EXPECT_EQ(screen->countTicketsText->text, "2");
  ads->AdsFinished.Raise();  // the handler removed itself
  EXPECT_EQ(ProgressStore::GetInt("tickets", -1), 2);
  Ads::Uninstall();
}

TEST_F(EntryTest, ExperienceNoticeUntil3000) {
  UI_Multyplayer* screen = TicketScreen();
  // The two panels are opposites on either side of the limit. needExp starts shown and panelPrice
  // hidden, so the 3000 case has to switch both.
  for (auto [exp, ready] : {std::pair{2999, false}, std::pair{3000, true}}) {
    ProgressStore::SetInt("exp", exp);
    ShowOn(screen, 5);
    EXPECT_EQ(screen->notReady[0]->ActiveSelf(), !ready) << exp;
    EXPECT_EQ(screen->panelPrice->ActiveSelf(), ready) << exp;
  }
}

TEST_F(EntryTest, ConnectSwitchesThePanelsAndTheCodeIsCleanedForTheRelay) {
  GameObject* root = GameObject::Create("winMP_ModesGame");
  auto* modes = root->AddComponent<UIMP_ModesGame>();
  modes->go_SelectRoom = Child(root, "go_SelectRoom");
  modes->go_Connecting = Child(root, "go_Connecting", false);
  modes->go_RoomFull = Child(root, "go_RoomFull", false);
  modes->inputField = Child(root, "inputField")->AddComponent<InputField>();
  // One frame lets the new panel start before it is clicked.
  Engine::StepFrames(1);
  modes->Click_Connect();
  EXPECT_FALSE(modes->go_SelectRoom->ActiveSelf());
  EXPECT_TRUE(modes->go_Connecting->ActiveSelf());

  struct Case {
    std::string typed, code;
  };
  // The limit is 64 bytes, not letters. In the last case the final letter takes two bytes in
  // UTF-8, 65 in all, so a plain cut at 64 would split it and the whole letter goes, leaving 63.
  // The literal with the escape character is written in two pieces because a following c would be
  // read as another hex digit.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  dune fox \t", "dune fox"},       // blanks trimmed, the tab removed
      {"a\nb\x1b" "c", "abc"},              // control characters removed
      {std::string(100, 'x'), std::string(64, 'x')},
      {std::string(63, 'x') + "Ж", std::string(63, 'x')},  // never half a letter
  };
  for (const Case& c : cases) {
    modes->inputField->SetText(c.typed);
    EXPECT_EQ(UIMP_ModesGame::FriendCode(), c.code) << c.typed;
  }
}

TEST_F(EntryTest, TheBadgeShowsOnlyAfterTheLogin) {
  PlayfabController account;
  account.displayName = "DuneFox";
  GameObject* root = GameObject::Create("PlayerInfo");
  auto* badge = root->AddComponent<UI_PlayerInfo>();
  badge->menu_PlayerBtn = Child(root, "menu_PlayerBtn", false);
  badge->menu_PlayerName = Child(root, "name")->AddComponent<Text>();
  badge->GOs_DisableAfterLogin = {Child(root, "btnLogin")};
  // The name is already set at this point, so the hidden badge shows that the login flag decides
  // and not the name.
  badge->Setup();
  EXPECT_FALSE(badge->menu_PlayerBtn->ActiveSelf());
  EXPECT_TRUE(badge->GOs_DisableAfterLogin[0]->ActiveSelf());
  account.isLogin = true;
  // Setup is called again by hand, since the badge is checked for what Setup makes of the flag and
  // not for noticing the change itself.
  badge->Setup();
  EXPECT_TRUE(badge->menu_PlayerBtn->ActiveSelf());
  EXPECT_EQ(badge->menu_PlayerName->text, "DuneFox");
  EXPECT_FALSE(badge->GOs_DisableAfterLogin[0]->ActiveSelf());
}

}  // namespace
