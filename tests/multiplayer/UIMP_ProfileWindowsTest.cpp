// The player's windows: drivers and animations bought, selected and taken off,
// the driver bonus texts, the avatar grid, and the rename that the backend must
// accept before anything is stored or paid.

#include "multiplayer/UIMP_Avatars.h"
#include "multiplayer/UIMP_AvatarsItem.h"
#include "multiplayer/UIMP_Driver.h"
#include "multiplayer/UIMP_DriverItem.h"

#include "MPMenuFixture.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

struct ProfileWindowsTest : MPMenuFixture {
  void SetUp() override {
    MPMenuFixture::SetUp();
    // The prices cover three cases: Driver_A costs nothing in either currency, Driver_B sells for
    // gold only and Driver_C for money only.
    for (auto [name, gold, money] : {std::tuple{"Driver_A", 0, 0}, {"Driver_B", 20, 0}, {"Driver_C", 0, 100}}) {
      auto d = std::make_shared<DriverData>();
      d->displayName = name;
      d->price_Gold = gold;
      d->price_Money = money;
      data->Drivers.push_back(d);
    }
    for (const char* name : {"Anim_A", "Anim_B", "Anim_C"}) {
      auto a = std::make_shared<AnimationData>();
      a->displayName = name;
      data->Animations.push_back(a);
    }
    for (const char* name : {"Avatar_A", "Avatar_B"}) {
      auto a = std::make_shared<AvatarData>();
      a->displayName = name;
      data->Avatars.push_back(a);
    }
    // The refs tie the component's fields to the children of the same template. The selection mark
    // starts hidden and the lock starts shown, so an item has to be changed by the window to look
    // selected or owned.
    ContentLoader::DefineTemplate("TestDriverItem", R"({"name": "Item", "components": [
        {"type": "UIMP_DriverItem", "go_Selected": {"ref": "selected"}, "go_Lock": {"ref": "lock"}}],
        "children": [{"name": "selected", "active": false}, {"name": "lock"}]})");
    ContentLoader::DefineTemplate("TestAvatarItem", R"({"name": "Item", "components": [
        {"type": "UIMP_AvatarsItem", "go_Lock": {"ref": "lock"}}], "children": [{"name": "lock"}]})");
  }
  // Templates, queued main-thread work and the installed backend are reached through static calls
  // and would carry over into the next test. Clearing the queue also drops callbacks that could
  // otherwise run after their window is gone.
  void TearDown() override {
    ContentLoader::Reset();
    MainThread::Clear();
    Backend::Uninstall();
    MPMenuFixture::TearDown();
  }
  // A drivers (or animations) window, hidden until `Open`.
  UIMP_Driver* MakeWindow(bool animations) {
    GameObject* root = GameObject::Create("go_Drivers");
    // Switched off before the component is added, so the fields below, and whatever a test adds to
    // them, are in place by the time the window is shown.
    root->SetActive(false);
    auto* window = root->AddComponent<UIMP_Driver>();
    window->isAnimations = animations;
    window->itemTemplate = "TestDriverItem";
    window->drivers_Parent = Child(root, "list", true)->transform;
    window->btn_Buy_Gold = Child(root, "btn_Buy_Gold", false);
    window->btn_Buy_Money = Child(root, "btn_Buy_Money", false);
    window->btn_Select = Child(root, "btn_Select", false);
    window->btn_Delete = Child(root, "btn_Delete", false);
    return window;
  }
  // Skips empty references and returns null for an unknown name. The tests hand the result
  // straight to Click, so the name must be one that the window lists.
  static UIMP_DriverItem* Item(UIMP_Driver* window, const std::string& name) {
    for (const auto& item : window->list_Drivers)
      if (item && item->Name() == name) return item.Get();
    return nullptr;
  }
  // A missing item and an unselected one both give false.
  static bool Marked(UIMP_Driver* window, const std::string& name) {
    UIMP_DriverItem* item = Item(window, name);
    return item != nullptr && item->go_Selected->ActiveSelf();
  }
};

TEST_F(ProfileWindowsTest, BuyingADriverSelectsItAndPriceZeroIsRefused) {
  // The true flag makes the driver the current one as well as owned, which is why its item is
  // marked when the window opens.
  PlayerInfo::AddDriver(data->Drivers[0], true);
  UIMP_Driver* window = MakeWindow(false);
  window->gameObject->SetActive(true);
  EXPECT_TRUE(Marked(window, "Driver_A"));

  // Driver_B costs 20 gold and 0 money, so only the gold button is offered.
  window->Click(Item(window, "Driver_B"));
  EXPECT_TRUE(window->btn_Buy_Gold->ActiveSelf());
  EXPECT_FALSE(window->btn_Buy_Money->ActiveSelf());
  // Exactly the price: 20 - 20 leaves 0, and the purchase also moves the selection from Driver_A
  // to Driver_B without a separate select click.
  PlayerInfo::gold = 20;
  window->Click_Buy(true);
  EXPECT_EQ(PlayerInfo::gold, 0);
  EXPECT_TRUE(Marked(window, "Driver_B"));
  EXPECT_FALSE(Marked(window, "Driver_A"));
  EXPECT_FALSE(Item(window, "Driver_B")->go_Lock->ActiveSelf());
  EXPECT_TRUE(window->btn_Delete->ActiveSelf());
  EXPECT_EQ(PlayerInfo::GetDriverCurrent()->driverName, "Driver_B");

  // Driver_C has no gold price: a gold tap buys nothing, even with gold to spare.
  PlayerInfo::gold = 1000;
  window->Click(Item(window, "Driver_C"));
  LogCapture log;
  // A price of 0 means "not sold in this currency", not "free". Without the refusal, any balance
  // would cover the 0 gold and Driver_C would be given away.
  window->Click_Buy(true);
  EXPECT_EQ(PlayerInfo::gold, 1000);
  EXPECT_EQ(PlayerInfo::GetDriver("Driver_C"), nullptr);
  EXPECT_TRUE(log.Contains("not sold", LogLevel::Warning));
}

TEST_F(ProfileWindowsTest, ADriverWithoutItsModelShowsNoFigure) {
  ContentLoader::DefineTemplate("Figure_A", R"({"name": "Figure", "components": [{"type": "Animator"}]})");
  data->Drivers[0]->template_ = "Figure_A";
  // No template of this name is defined, so building the figure for Driver_B has to fail.
  data->Drivers[1]->template_ = "Figure_Missing";
  PlayerInfo::AddDriver(data->Drivers[0], true);
  auto anim = std::make_shared<AnimationData>();
  // The number only has to differ from 0, so that finding it in the animator shows it was passed
  // on from the selected animation.
  anim->AnimationID = 4;
  PlayerInfo::AddAnimation(anim, true);
  UIMP_Driver* window = MakeWindow(false);
  window->gameObject->SetActive(true);
  ASSERT_TRUE(window->go_Driver);  // the selected driver plays the selected animation
  EXPECT_EQ(window->go_Driver->GetComponent<Animator>()->GetInteger("AnimationID"), 4);
  LogCapture log;
  window->Click(Item(window, "Driver_B"));
  // Driver_A's figure was standing here a moment ago. It must go even though nothing can replace
  // it, or the window would show the wrong driver.
  EXPECT_FALSE(window->go_Driver);
  EXPECT_TRUE(log.Contains("Figure_Missing", LogLevel::Warning));
}

TEST_F(ProfileWindowsTest, TakingOffAnAnimationFallsBackToTheFirstOwned) {
  // The order of adding matters: Anim_A becomes the first owned and therefore the one that taking
  // off falls back to.
  for (const auto& a : data->Animations) PlayerInfo::AddAnimation(a, false);
  PlayerInfo::SelectAnimation(*PlayerInfo::GetAnimation("Anim_A"));
  UIMP_Driver* window = MakeWindow(true);
  window->gameObject->SetActive(true);
  window->Click(Item(window, "Anim_A"));
  window->Click_Delete();  // the first owned stays on
  EXPECT_EQ(PlayerInfo::GetAnimationCurrent()->animationName, "Anim_A");

  // The click picks the item in the list and Click_Select puts it on. Taking Anim_C off then
  // returns to Anim_A, where taking off Anim_A itself changed nothing.
  window->Click(Item(window, "Anim_C"));
  window->Click_Select();
  EXPECT_TRUE(Marked(window, "Anim_C"));
  window->Click_Delete();
  EXPECT_EQ(PlayerInfo::GetAnimationCurrent()->animationName, "Anim_A");
  EXPECT_TRUE(Marked(window, "Anim_A"));
  // The stored text has to match the list in memory, otherwise the change would be lost on the
  // next load.
  EXPECT_EQ(ProgressStore::GetString("Animations", ""), PlayerInfo::GetAnimationsAsString());
}

TEST_F(ProfileWindowsTest, DriverBonusTexts) {
  struct Case {
    float value;
    const char* unit;
    const char* shown;
    Color color;
  };
  // The sign decides both prefix and colour: a gain gets a plus and green, a loss keeps its own
  // minus and turns red, and zero has no sign and is gray. Whole values show no decimals, while
  // 0.5 keeps its fraction.
  const Case cases[] = {
      {150, " RPM", "+150 RPM", Color::Green()},
      {-5, " км/ч", "-5 км/ч", Color::Red()},
      {0, " сек", "0 сек", Color::Gray()},
      {0.5f, " сек", "+0.5 сек", Color::Green()},
  };
  Text text;
  for (const Case& c : cases) {
    UIMP_Driver::SetupChangeText(text, c.value, c.unit);
    EXPECT_EQ(text.text, c.shown);
    EXPECT_EQ(text.color, c.color) << c.shown;
  }
  // The reward share is shown as a whole percent, halves to the even neighbour.
  data->Drivers[1]->change_Reward = 0.1f;
  // 0.125 is exact in binary, so the percentage is a true tie at 12.5 and goes to the even 12;
  // rounding halves up would show 13.
  data->Drivers[2]->change_Reward = 0.125f;
  UIMP_Driver* window = MakeWindow(false);
  // MakeWindow leaves this text unset, so it is wired here, before the window is shown.
  window->txt_ChangeReward = Child(window->gameObject, "reward", true)->AddComponent<Text>();
  window->gameObject->SetActive(true);
  window->Click(Item(window, "Driver_B"));
  EXPECT_EQ(window->txt_ChangeReward->text, "+10%");
  window->Click(Item(window, "Driver_C"));
  EXPECT_EQ(window->txt_ChangeReward->text, "+12%");
}

TEST_F(ProfileWindowsTest, OnlyAnOwnedAvatarIsPutOn) {
  PlayerInfo::AddAvatar(data->Avatars[0], true);
  GameObject* root = GameObject::Create("go_Avatar");
  root->SetActive(false);
  auto* window = root->AddComponent<UIMP_Avatars>();
  window->itemTemplate = "TestAvatarItem";
  root->SetActive(true);
  // An assert, because the lines below index the second item.
  ASSERT_EQ(window->list_Avatars.size(), 2u);
  EXPECT_TRUE(window->list_Avatars[1]->go_Lock->ActiveSelf());
  // Avatar_B is listed but locked, so the click must leave Avatar_A on.
  window->list_Avatars[1]->Click();
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarName, "Avatar_A");
}

// The rows fit two lower limits: three characters as typed and two letters after cleaning. "Ab"
// fails with two typed, "A /" fails with one letter left, and "Ёж " passes with three typed and
// two left. The upper limit is 25, and a longer name is refused rather than cut. An empty result
// stands for a refusal.
TEST(NameRuleTest, OneRuleForTheDeviceAndTheBackend) {
  struct Case {
    std::string typed, kept;
  };
  // The last row's literal is split in two because a hex escape takes in every hex digit that
  // follows: "\x01c" would be one character, not a control character and a "c".
  const Case cases[] = {
      {"", ""},
      {" ", ""},
      {"Ab", ""},                      // "Имя слишком короткое!"
      {"a b c", "abc"},
      {"a/b,c.d&e f", "abcdef"},
      {"A /", ""},                     // one letter left
      {"Ёж ", "Ёж"},                   // letters, not bytes, are counted
      {std::string(25, 'x'), std::string(25, 'x')},
      {std::string(26, 'x'), ""},
      {"ab\x01" "c", "abc"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(PlayerInfo::CheckUsername(c.typed), c.kept) << c.typed;
    // The two cleanings are compared only for names the device keeps, so that the stored name and
    // the account's name come out the same.
    if (!c.kept.empty()) EXPECT_EQ(PlayfabController::CleanDisplayName(c.typed), c.kept) << c.typed;
  }
  LogCapture log;
  PlayerInfo::CheckUsername("Ab");
  EXPECT_TRUE(log.Contains("Имя слишком короткое!", LogLevel::Error));
}

// Adds a logged-in account on a local backend and an avatar window with its rename controls.
// Answers wait in the main-thread queue until a test drains it, which lets the tests look at the
// state before and after the backend replies.
struct RenameTest : ProfileWindowsTest {
  std::shared_ptr<LocalBackend> backend;
  std::unique_ptr<PlayfabController> account;
  UIMP_Avatars* window = nullptr;
  void SetUp() override {
    ProfileWindowsTest::SetUp();
    backend = std::make_shared<LocalBackend>();
    Backend::Install(backend);
    bool done = false;
    backend->LoginWithCustomId("", "device-1", true, {}, [&](const LoginResult&) { done = true; },
                               [](const ServiceError&) {});
    // The login callback runs here, while the local variable it captures by reference is still
    // alive.
    MainThread::Drain();
    ASSERT_TRUE(done);
    account = std::make_unique<PlayfabController>();
    account->isLogin = true;
    // Both names start out equal, so a rename that reaches only one of the two is noticed.
    account->displayName = "Before";
    PlayerInfo::username = "Before";
    GameObject* root = GameObject::Create("go_Avatar");
    window = root->AddComponent<UIMP_Avatars>();
    window->priceChangeUsername = 500;
    window->input_Username = Child(root, "input", true)->AddComponent<InputField>();
    // The rename window starts shown and the error text hidden, the reverse of what a success and
    // a failure must lead to.
    window->go_WindowChange = Child(root, "go_WindowChange", true);
    window->txt_Error = Child(root, "txt_Error", false)->AddComponent<Text>();
  }
  void Rename(const std::string& typed, bool paid) {
    window->input_Username->SetText(typed);
    if (paid) window->Click_ChangeUsername();
    else window->Click_ChangeUsername_Free();
  }
};

TEST_F(RenameTest, APaidRenameChargesOnceTheBackendAccepted) {
  PlayerInfo::isCanChangeUsernameFree = false;
  // Exactly the price of 500, so the one charge ends at 0.
  ProgressStore::SetInt("money", 500);
  Rename("Dune Fox", true);
  Rename("Dune Fox", true);  // a double tap sends one request
  EXPECT_EQ(ProgressStore::GetInt("money", -1), 500);  // nothing before the answer
  // The answer arrives here and brings everything at once: the charge, the new name on the device
  // and in the account, and the closed window. The name has lost its space in cleaning.
  MainThread::Drain();
  EXPECT_EQ(ProgressStore::GetInt("money", -1), 0);
  EXPECT_EQ(PlayerInfo::username, "DuneFox");
  EXPECT_EQ(ProgressStore::GetString("username"), "DuneFox");
  EXPECT_EQ(account->displayName, "DuneFox");
  EXPECT_FALSE(window->go_WindowChange->ActiveSelf());
  int renames = 0;
  // The comparison adds 1 for each rename request and 0 for any other operation.
  for (const auto& request : backend->Requests()) renames += request.operation == "UpdateDisplayName";
  EXPECT_EQ(renames, 1);
}

TEST_F(RenameTest, TheBackendCountsLettersAsTheDeviceDoes) {
  // 25 Cyrillic letters are 50 bytes: the device's rule keeps them, so must the backend.
  std::string name;
  // Ж takes two bytes in UTF-8, so a limit of 25 applied to bytes would refuse this name.
  for (int i = 0; i < 25; ++i) name += "Ж";
  Rename(name, false);
  MainThread::Drain();
  EXPECT_EQ(PlayerInfo::username, name);
  EXPECT_EQ(account->displayName, name);
}

TEST_F(RenameTest, ARefusedOrOfflineRenameChangesNothing) {
  PlayerInfo::isCanChangeUsernameFree = true;
  // Fails one request only. The refusal in the second half therefore comes from being offline, not
  // from this script.
  backend->Script("UpdateDisplayName").Fail(BackendErrors::NameNotAvailable()).Once();
  Rename("Dune Fox", false);
  MainThread::Drain();
  EXPECT_EQ(PlayerInfo::username, "Before");
  // A refused rename does not use up the free change, and the window stays open for another try.
  EXPECT_TRUE(PlayerInfo::isCanChangeUsernameFree);
  EXPECT_TRUE(window->txt_Error->gameObject->ActiveSelf());
  EXPECT_EQ(window->txt_Error->text, "mp_name_taken");
  EXPECT_TRUE(window->go_WindowChange->ActiveSelf());

  PlayerInfo::isCanChangeUsernameFree = false;
  // 900 covers the price of 500, so a lack of money cannot be what stops the rename.
  ProgressStore::SetInt("money", 900);
  account->isLogin = false;  // offline
  // No drain follows: the offline refusal and its general error text are expected as soon as the
  // click returns.
  Rename("Dune Fox", true);
  EXPECT_EQ(ProgressStore::GetInt("money", -1), 900);
  EXPECT_EQ(PlayerInfo::username, "Before");
  EXPECT_EQ(window->txt_Error->text, "mp_name_error");
}

}  // namespace
