// The flag and colour windows of the multiplayer menu: the action buttons of a
// tapped item, purchases in either currency (never for a price of 0 or for an
// owned item), setting and removing, and the grid marks.

#include "multiplayer/UIMP_ColorBtn.h"
#include "multiplayer/UIMP_FlagBtn.h"
#include "MPMenuFixture.h"

#include "platform/engine/ContentLoader.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-car catalogue in memory and drives the multiplayer menu's flag and colour windows
// against it. The fixture fills `data`, registers button templates, wires a hand-made object tree
// into the menu's fields and ends with SpawnCar_MP, after which the tests work on `menu->carInfo`.
// A test opens a window, taps a button found by name and then buys, sets or removes, since those
// actions work on the tapped item. Results are read from three places: which objects are active,
// the PlayerInfo balances and the car's own record.
struct CosmeticsTest : MPMenuFixture {
  void SetUp() override {
    MPMenuFixture::SetUp();
    auto car = std::make_shared<CarData>();
    car->displayName = "Buggy";
    data->Cars.push_back(car);
    // Gold price comes first, then money. The four flags cover every price combination: none,
    // money only, gold only and both. Their order matters, because a test takes Flags[0] and
    // Flags[1] by index. Only the first element spells out std::tuple; it fixes the list's element
    // type for the braces after it.
    for (auto [name, gold, money] : {std::tuple{"Flag_Plain", 0, 0}, {"Flag_Checker", 0, 500}, {"Flag_Dune", 10, 0},
                                     {"Flag_Both", 5, 50}}) {
      auto f = std::make_shared<FlagData>();
      f->displayName = name;
      f->price_Gold = gold;
      f->price_Money = money;
      data->Flags.push_back(f);
    }
    for (auto [name, gold, money] : {std::tuple{"Red", 0, 100}, {"Blue", 5, 0}}) {
      auto c = std::make_shared<ColorData>();
      c->displayName = name;
      c->price_Gold = gold;
      c->price_Money = money;
      data->Colors.push_back(c);
    }
    // The two refs name the template's own children, which gives each flag button the lock and
    // selection objects that the purchase test reads.
    ContentLoader::DefineTemplate("TestFlagBtn", R"({"name": "Btn", "components": [{"type": "UIMP_FlagBtn",
        "go_Lock": {"ref": "lock"}, "go_Selected": {"ref": "selected"}}],
        "children": [{"name": "lock"}, {"name": "selected"}]})");
    ContentLoader::DefineTemplate("TestColorBtn", R"({"name": "Btn", "components": [{"type": "UIMP_ColorBtn",
        "go_Lock": {"ref": "lock"}, "go_Selected": {"ref": "selected"}}],
        "children": [{"name": "lock"}, {"name": "selected"}]})");
    GameObject* root = GameObject::Create("winMPv2");
    menu = root->AddComponent<UIMP_MainMenu>();
    menu->flagBtnTemplate = "TestFlagBtn";
    menu->colorBtnTemplate = "TestColorBtn";
    menu->go_FlagWindow = Child(root, "go_FlagWindow");
    menu->go_ColorWindow = Child(root, "go_ColorWindow");
    menu->tr_FlagBtnParent = Child(root, "flags")->transform;
    menu->tr_ColorBtnParent = Child(root, "colors")->transform;
    menu->btnBuyFlag_Gold = Child(root, "btnBuyFlag_Gold");
    menu->btnBuyFlag_Money = Child(root, "btnBuyFlag_Money");
    menu->btnBuyFlag_Set = Child(root, "btnBuyFlag_Set");
    menu->btnBuyFlag_Del = Child(root, "btnBuyFlag_Del");
    menu->btnBuyColor_Gold = Child(root, "btnBuyColor_Gold");
    menu->btnBuyColor_Money = Child(root, "btnBuyColor_Money");
    menu->btnBuyColor_Set = Child(root, "btnBuyColor_Set");
    menu->btnBuyColor_Del = Child(root, "btnBuyColor_Del");
    // The select test reads this label, so it needs a real Text component.
    menu->txt_btnBuyFlag_Gold = Child(root, "priceGold")->AddComponent<Text>();
    // Comes last, once the car is in the catalogue and the menu is wired; the tests use carInfo
    // without any further set-up.
    menu->SpawnCar_MP();
  }
  // The templates were registered through static calls and would outlive the fixture object, so
  // they are dropped here.
  void TearDown() override {
    ContentLoader::Reset();
    MPMenuFixture::TearDown();
  }
  // Searches by object name, skipping empty entries. An unknown name gives nullptr, which the
  // tests don't check for, so the name must be in the catalogue and the window opened first.
  UIMP_FlagBtn* FlagButton(const std::string& name) {
    for (const auto& b : menu->flags)
      if (b && b->name == name) return b->GetComponent<UIMP_FlagBtn>();
    return nullptr;
  }
  UIMP_ColorBtn* ColorButton(const std::string& name) {
    for (const auto& b : menu->colors)
      if (b && b->name == name) return b->GetComponent<UIMP_ColorBtn>();
    return nullptr;
  }
  // Names the active buttons in the fixed order gold, money, set, remove, so a comparison with a
  // vector checks both which buttons show and that no other does.
  std::vector<std::string> FlagActions() const {
    std::vector<std::string> on;
    for (auto [field, name] : {std::pair{&UIMP_MainMenu::btnBuyFlag_Gold, "gold"}, {&UIMP_MainMenu::btnBuyFlag_Money, "money"},
                               {&UIMP_MainMenu::btnBuyFlag_Set, "set"}, {&UIMP_MainMenu::btnBuyFlag_Del, "remove"}})
      if ((menu->*field)->ActiveSelf()) on.push_back(name);
    return on;
  }
};

TEST_F(CosmeticsTest, TheTappedFlagChoosesTheActionButtons) {
  menu->carInfo->AddFlag(data->Flags[0], true);   // Flag_Plain, current
  menu->carInfo->AddFlag(data->Flags[1], false);  // Flag_Checker, owned
  menu->Click_Flag_OpenWindow();
  // Opening the window taps nothing, so no action is offered yet, even though the car already has
  // a current flag.
  EXPECT_TRUE(FlagActions().empty());
  struct Case {
    const char* flag;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Flag_Plain", {"remove"}},   // the current one
      {"Flag_Checker", {"set"}},    // another owned one
      {"Flag_Dune", {"gold"}},      // gold only
      {"Flag_Both", {"gold", "money"}},
  };
  for (const Case& c : cases) {
    menu->Click_Flag_Select(FlagButton(c.flag));
    EXPECT_EQ(FlagActions(), c.shown) << c.flag;
  }
  // Relies on Flag_Both being the last case: its gold price is 5.
  EXPECT_EQ(menu->txt_btnBuyFlag_Gold->text, "5");
  menu->carInfo->DelFlag();  // none current: an owned one offers only the set button
  // DelFlag changed the record without going through the menu, so the flag is tapped again to have
  // its buttons chosen anew.
  menu->Click_Flag_Select(FlagButton("Flag_Plain"));
  EXPECT_EQ(FlagActions(), std::vector<std::string>{"set"});
}

TEST_F(CosmeticsTest, BuyingPaysInOneCurrencyAndMarksTheFlagAtOnce) {
  menu->Click_Flag_OpenWindow();
  PlayerInfo::gold = 30;
  PlayerInfo::money = 500;
  menu->Click_Flag_Select(FlagButton("Flag_Dune"));
  menu->Click_Flag_Buy(true);
  // 30 gold less the price of 10; the money stays as it was.
  EXPECT_EQ(PlayerInfo::gold, 20);
  EXPECT_EQ(PlayerInfo::money, 500);
  EXPECT_EQ(menu->carInfo->flag_curr->displayName, "Flag_Dune");
  EXPECT_TRUE(FlagButton("Flag_Dune")->go_Selected->ActiveSelf());
  EXPECT_FALSE(FlagButton("Flag_Dune")->go_Lock->ActiveSelf());
  EXPECT_EQ(FlagActions(), std::vector<std::string>{"remove"});
  // Looked up by car name through PlayerInfo, so the purchase must reach the player's progress as
  // well as the menu's view of it.
  EXPECT_EQ(PlayerInfo::GetCarProgress("Buggy", false)->flag_curr->displayName, "Flag_Dune");

  menu->Click_Flag_Select(FlagButton("Flag_Checker"));
  menu->Click_Flag_Buy(true);  // no gold price: refused
  menu->Click_Flag_Buy(false);
  EXPECT_EQ(PlayerInfo::gold, 20);
  // 500 less 500: a balance equal to the price is enough.
  EXPECT_EQ(PlayerInfo::money, 0);
  menu->Click_Flag_Buy(false);  // owned now: not sold twice
  EXPECT_EQ(PlayerInfo::money, 0);

  // Nothing for sale at price 0, whatever the balance.
  menu->Click_Flag_Select(FlagButton("Flag_Plain"));
  // With 100 gold at hand, only the zero price can be the reason for the refusal.
  PlayerInfo::gold = 100;
  menu->Click_Flag_Buy(true);
  EXPECT_FALSE(menu->carInfo->HasFlag("Flag_Plain"));
  EXPECT_EQ(PlayerInfo::gold, 100);

  menu->Click_Flag_Select(FlagButton("Flag_Dune"));
  menu->Click_Flag_Del();
  EXPECT_EQ(menu->carInfo->flag_curr, nullptr);
  // Removing a flag keeps it owned, so the set button takes the place of the remove button.
  EXPECT_EQ(FlagActions(), std::vector<std::string>{"set"});
  menu->Click_Flag_Set();
  EXPECT_EQ(menu->carInfo->flag_curr->displayName, "Flag_Dune");
}

TEST_F(CosmeticsTest, TheColourTwinBuysAndSetsColours) {
  menu->Click_Color_OpenWindow();
  EXPECT_TRUE(menu->go_ColorWindow->ActiveSelf());
  EXPECT_FALSE(menu->go_FlagWindow->ActiveSelf());
  // Red costs 100 money and no gold. The 5 gold would pay for Blue and must still be there after
  // the purchase.
  PlayerInfo::gold = 5;
  PlayerInfo::money = 100;
  menu->Click_Color_Select(ColorButton("Red"));
  EXPECT_TRUE(menu->btnBuyColor_Money->ActiveSelf());
  EXPECT_FALSE(menu->btnBuyColor_Gold->ActiveSelf());
  menu->Click_Color_Buy(false);
  EXPECT_EQ(PlayerInfo::money, 0);
  EXPECT_EQ(PlayerInfo::gold, 5);
  EXPECT_EQ(menu->carInfo->color_curr->displayName, "Red");
  EXPECT_TRUE(ColorButton("Red")->go_Selected->ActiveSelf());
  menu->Click_Color_Del();
  EXPECT_EQ(menu->carInfo->color_curr, nullptr);
  EXPECT_TRUE(menu->btnBuyColor_Set->ActiveSelf());
}

TEST_F(CosmeticsTest, NoTappedItemOnlyLogs) {
  // The capture has to exist before the two calls, since it is what the checks below search.
  LogCapture log;
  menu->Click_Flag_Buy(true);
  menu->Click_Color_Set();
  EXPECT_TRUE(log.Contains("no flag tapped", LogLevel::Error));
  EXPECT_TRUE(log.Contains("no colour tapped", LogLevel::Error));
}

}  // namespace
