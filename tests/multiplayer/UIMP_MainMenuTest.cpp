// The multiplayer menu: the car carousel wrapping at both ends, a car stored
// only once it is owned, the upgrade window and its purchase, the bars, and
// the back button walking out of the windows one level at a time.

#include "MPMenuFixture.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_UI.h"
#include "platform/log.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace {

// The fixture offers five cars, which the tests reach by index, and three upgrades with equal
// prices. Buggy at index 0 needs no blueprints and so counts as owned from the start; the other
// four need 5 each.
struct MainMenuTest : MPMenuFixture {
  void SetUp() override {
    MPMenuFixture::SetUp();
    for (auto [name, req] : {std::pair{"Buggy", 0}, std::pair{"1975", 5}, std::pair{"Accordion", 5},
                             std::pair{"Offroad", 5}, std::pair{"Pickup", 5}}) {
      auto c = std::make_shared<CarData>();
      c->displayName = name;
      c->reqCraft = req;
      c->engineBase = 3200;
      data->Cars.push_back(c);
    }
    for (const char* name : {"Engine", "Speed", "Nitro"}) {
      auto u = std::make_shared<UpgradeData>();
      u->upgradeName = name;
      u->upgradeValName = "rpm";
      // The figures expected in the upgrade window follow from these values. At level 2 the price
      // is 100 * (1 + 0.5 * 2) = 200, and an engine base of 3200 gives 3200 * (1 + 0.05 * 2) =
      // 3520 now and 3200 * 1.15 = 3680 at level 3.
      u->priceBase = 100;
      u->priceKoef = 0.5f;
      u->valKoef = 0.05f;
      u->maxLevel = 3;
      data->Upgrades.push_back(u);
    }
    data->CacheUpgrades();
    menu = MakeMenu();
  }
  UIMP_MainMenu* MakeMenu() {
    GameObject* root = GameObject::Create("winMPv2");
    auto* m = root->AddComponent<UIMP_MainMenu>();
    m->go_MP = root;
    m->go_Main = GameObject::Create("winMain");
    m->go_Main->SetActive(false);
    m->go_MainHead = GameObject::Create("winHead");
    m->go_MainHead->SetActive(false);
    // Each row pairs a panel's member pointer with its object name and whether it starts shown;
    // only the main menu and the footer do. The first tuple is spelled out because it fixes the
    // element type for the rows in bare braces.
    for (auto [field, name, shown] :
         {std::tuple{&UIMP_MainMenu::go_MP_mainMenu, "go_MP_mainMenu", true}, {&UIMP_MainMenu::go_footer, "go_footer", true},
          {&UIMP_MainMenu::go_lockCar, "go_lockCar", false}, {&UIMP_MainMenu::go_MenuCar, "go_MenuCar", false},
          {&UIMP_MainMenu::go_Upgrade, "go_Upgrade", false}, {&UIMP_MainMenu::go_FlagWindow, "go_FlagWindow", false},
          {&UIMP_MainMenu::go_ColorWindow, "go_ColorWindow", false}, {&UIMP_MainMenu::go_Crates, "go_Crates", false},
          {&UIMP_MainMenu::go_Player, "go_Player", false}, {&UIMP_MainMenu::go_Drivers, "go_Drivers", false},
          {&UIMP_MainMenu::go_Avatar, "go_Avatar", false}, {&UIMP_MainMenu::go_GameModes, "go_GameModes", false}})
      m->*field = Child(root, name, shown);
    m->txt_carName = TextOn(root, "txt_carName");
    // Must follow the loop above, because go_lockCar and go_Upgrade are the parents of the texts
    // made here.
    m->txt_carCraft = TextOn(m->go_lockCar.Get(), "txt_carCraft");
    m->progress_Engine = Child(root, "progress_Engine")->AddComponent<Image>();
    m->txt_upgrade_Level = TextOn(m->go_Upgrade.Get(), "level");
    m->txt_upgrade_Now = TextOn(m->go_Upgrade.Get(), "now");
    m->txt_upgrade_Next = TextOn(m->go_Upgrade.Get(), "next");
    m->txt_upgrade_Price = TextOn(m->go_Upgrade.Get(), "price");
    return m;
  }
  // The multiplayer car of the vehicle being driven stands in for the showroom's.
  void DriveShowroomCar() {
    GameObject* car = GameObject::Create("MP_Buggy");
    // The test that skips this helper gets the logged mp_car == null error instead of an upgrade
    // window.
    VehicleController::current = car->AddComponent<VehicleController>();
    car->AddComponent<MP_Car>();
  }
  static void SetCrafts(const char* car, int crafts) {
    auto record = PlayerInfo::GetCarProgress(car, true);
    record->crafts = crafts;
    PlayerInfo::SetCarProgress(*record);
  }
};

TEST_F(MainMenuTest, CarsWrapAtBothEnds) {
  // Index 4 is the last of five cars, so a step forward lands on 0 and a step back from there
  // returns to 4. Pickup's missing blueprints do not keep it out of the carousel.
  PlayerInfo::currentCar_MP = 4;
  menu->Click_ChangeCar(true);
  EXPECT_EQ(PlayerInfo::currentCar_MP, 0);
  EXPECT_EQ(menu->txt_carName->text, "Buggy");
  menu->Click_ChangeCar(false);
  EXPECT_EQ(PlayerInfo::currentCar_MP, 4);
  EXPECT_EQ(menu->txt_carName->text, "Pickup");
}

TEST_F(MainMenuTest, ACarIsStoredOnlyOnceItsBlueprintsAreThere) {
  // Stored as 0 while car 1 is selected, so a write made for the locked car would show up as 1.
  ProgressStore::SetInt("currenCar_MP", 0);
  SetCrafts("1975", 3);
  PlayerInfo::currentCar_MP = 1;
  menu->SpawnCar_MP();
  EXPECT_TRUE(menu->go_lockCar->ActiveSelf());
  EXPECT_FALSE(menu->go_footer->ActiveSelf());
  EXPECT_EQ(menu->txt_carCraft->text, "3/5");
  EXPECT_EQ(ProgressStore::GetInt("currenCar_MP", -1), 0);

  // The requirement is inclusive: 5 of 5 unlocks the car, where 3 of 5 did not.
  SetCrafts("1975", 5);
  menu->SpawnCar_MP();
  EXPECT_FALSE(menu->go_lockCar->ActiveSelf());
  EXPECT_TRUE(menu->go_footer->ActiveSelf());
  EXPECT_EQ(ProgressStore::GetInt("currenCar_MP", -1), 1);

  // A stored index outside the list shows the first car (reqCraft 0: owned).
  LogCapture log;
  PlayerInfo::currentCar_MP = 99;
  menu->SpawnCar_MP();
  EXPECT_EQ(PlayerInfo::currentCar_MP, 0);
  EXPECT_EQ(menu->txt_carName->text, "Buggy");
  // The step before stored 1, so reading 0 here proves that the corrected index was written back.
  EXPECT_EQ(ProgressStore::GetInt("currenCar_MP", -1), 0);
  EXPECT_TRUE(log.Contains("index 99", LogLevel::Warning));
}

TEST_F(MainMenuTest, TheLastLevelIsSoldAtItsPriceThenTheWindowStaysShut) {
  DriveShowroomCar();
  menu->SpawnCar_MP();
  auto record = PlayerInfo::GetCarProgress("Buggy", true);
  record->engine = 2;  // maxLevel - 1
  PlayerInfo::SetCarProgress(*record);
  // Spawned again after the record is written, so the window opens on a car that was spawned at
  // engine level 2.
  menu->SpawnCar_MP();
  menu->Click_Upgrade("Engine");
  ASSERT_TRUE(menu->go_Upgrade->ActiveSelf());
  EXPECT_EQ(menu->txt_upgrade_Level->text, "Level 2/3");
  EXPECT_EQ(menu->txt_upgrade_Now->text, "3520 rpm");
  EXPECT_EQ(menu->txt_upgrade_Next->text, "3680 rpm");
  EXPECT_EQ(menu->txt_upgrade_Price->text, "200");

  PlayerInfo::money = 199;  // one short: nothing happens
  menu->Click_Upgrade_Buy();
  EXPECT_TRUE(menu->go_Upgrade->ActiveSelf());
  // Reaching level 3 of 3 closes the window and fills the bar, as no further level is left to
  // offer.
  PlayerInfo::money = 200;  // exactly the price
  menu->Click_Upgrade_Buy();
  EXPECT_EQ(PlayerInfo::money, 0);
  EXPECT_FALSE(menu->go_Upgrade->ActiveSelf());
  EXPECT_EQ(PlayerInfo::GetCarProgress("Buggy", false)->engine, 3);
  EXPECT_FLOAT_EQ(menu->progress_Engine->fillAmount, 1.0f);

  // The capture starts after the purchase, so the message, Russian for "maximum upgrade level
  // reached", comes from this click.
  LogCapture log;
  menu->Click_Upgrade("Engine");
  EXPECT_FALSE(menu->go_Upgrade->ActiveSelf());
  EXPECT_TRUE(log.Contains("достигнут максимальный уровень прокачки!"));
}

TEST_F(MainMenuTest, WithoutAShowroomCarTheUpgradeOnlyLogs) {
  // Spawning the menu's car does not supply the showroom car that the upgrade needs, hence the
  // error on the click.
  menu->SpawnCar_MP();
  LogCapture log;
  menu->Click_Upgrade("Engine");
  EXPECT_FALSE(menu->go_Upgrade->ActiveSelf());
  EXPECT_TRUE(log.Contains("GarageController.instance.mp_car == null", LogLevel::Error));
}

TEST_F(MainMenuTest, AZeroMaxLevelShowsAnEmptyBar) {
  // The bar shows the level over maxLevel (3 / 3 = 1 in the purchase test), so a zero maximum
  // would mean dividing by zero; an empty bar is the agreed result.
  data->upgradeEngine->maxLevel = 0;
  menu->SpawnCar_MP();
  EXPECT_FLOAT_EQ(menu->progress_Engine->fillAmount, 0.0f);
}

TEST_F(MainMenuTest, BackClosesTheInnermostWindow) {
  struct Case {
    std::vector<const char*> open;
    std::vector<const char*> shownAfter, hiddenAfter;
  };
  // Where a row opens a window, the one behind it is still hidden, so the back click itself has to
  // turn it on. The last row opens nothing: back from the main menu leaves multiplayer for the
  // main screens.
  const Case cases[] = {
      {{"go_GameModes"}, {"go_MP_mainMenu"}, {"go_GameModes"}},
      {{"go_Player"}, {"go_MP_mainMenu"}, {"go_Player"}},
      {{"go_Avatar"}, {"go_Player"}, {"go_Avatar"}},
      {{"go_Drivers"}, {"go_Player"}, {"go_Drivers"}},
      {{"go_Crates"}, {"go_MP_mainMenu", "go_footer"}, {"go_Crates"}},
      {{"go_FlagWindow"}, {"go_MenuCar"}, {"go_FlagWindow"}},
      {{"go_Upgrade"}, {"go_MenuCar"}, {"go_Upgrade"}},
      {{"go_MenuCar"}, {"go_MP_mainMenu", "go_footer"}, {"go_MenuCar", "go_FlagWindow"}},
      {{}, {"go_Main", "go_MainHead"}, {"winMPv2"}},
  };
  // The keys are labels used by the table, not object names: the object behind "go_Main" is called
  // winMain.
  std::map<std::string, Ref<GameObject>> panels = {
      {"go_GameModes", menu->go_GameModes}, {"go_Player", menu->go_Player}, {"go_Avatar", menu->go_Avatar},
      {"go_Drivers", menu->go_Drivers}, {"go_Crates", menu->go_Crates}, {"go_FlagWindow", menu->go_FlagWindow},
      {"go_Upgrade", menu->go_Upgrade}, {"go_MenuCar", menu->go_MenuCar}, {"go_MP_mainMenu", menu->go_MP_mainMenu},
      {"go_footer", menu->go_footer}, {"go_Main", menu->go_Main}, {"go_MainHead", menu->go_MainHead},
      {"winMPv2", menu->go_MP}};
  for (const Case& c : cases) {
    // Resets every panel, since each case leaves its own windows switched on. The footer starts
    // shown, so the rows that list it check that it stays.
    for (auto& [name, panel] : panels) panel->SetActive(name == "winMPv2" || name == "go_footer");
    menu->go_MP_mainMenu->SetActive(c.open.empty());
    for (const char* name : c.open) panels[name]->SetActive(true);
    menu->Click_Back();
    const std::string label = c.open.empty() ? "main" : c.open[0];
    for (const char* name : c.shownAfter) EXPECT_TRUE(panels[name]->ActiveSelf()) << label << ": " << name;
    for (const char* name : c.hiddenAfter) EXPECT_FALSE(panels[name]->ActiveSelf()) << label << ": " << name;
  }
}

TEST_F(MainMenuTest, RaceSceneAsksTheGarageToReopenTheMenuUntilItCloses) {
  GameObject::Create("RaceUI")->AddComponent<MP_UI>();
  // The flag is read only after a whole frame has run with the new MP_UI in the scene. What clears
  // it below is the menu being hidden, not the race object going away.
  Engine::StepFrames(1);
  EXPECT_TRUE(PlayerInfo::isNeedOpenMPInGarage);
  menu->gameObject->SetActive(false);
  EXPECT_FALSE(PlayerInfo::isNeedOpenMPInGarage);
}

}  // namespace
