// The career window on the shipped menu scene and the real catalogue (the map
// layout), and the list layout on a window built here: what is opened, what is
// selected, the map's moves, purchases; and the old levels' panels.

#include "career/CareerLinks.h"
#include "career/LevelMap.h"
#include "career/LevelPanelController.h"
#include "career/LocationsCatalogue.h"
#include "career/LocationsController.h"
#include "career/TutorialController.h"
#include "career/UI_Locations.h"
#include "career/UI_Locations_AreaItem.h"
#include "career/UI_Locations_LocationItem.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LocationsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    playfab.isNeedConnect = true;  // offline: every push raises the save version
    service.areasData = LocationsCatalogue::LoadDefault();
    LocationsController::instance = &service;
    service.LoadData("", "");
  }
  void TearDown() override { LocationsController::instance = nullptr; }

  void LoadMenu() {
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    Engine::StepFrames(2);
    window = UI_Locations::instance;
  }
  // The window shown from the garage; `overview` false skips the first-builds tour.
  UI_Locations* Open(bool overview = false) {
    if (!overview) SettingsStore::SetInt("numEnterInMapWindow", 10);
    if (!window) LoadMenu();
    window->gameObject->SetActive(true);
    return window;
  }
  void Finish(const std::string& area, int upTo, const char* car = "MiJCar") {
    for (int n = 1; n <= upTo; ++n) service.SetLocationProgress("Location_" + area + "_" + std::to_string(n), false, true, 100, car);
  }
  UI_Locations_LocationItem* Item(const std::string& id) {
    for (auto& item : window->listLocations_Items)
      if (item && item->locationInfo->Id() == id) return item.Get();
    return nullptr;
  }
  static int Pushes() { return ProgressStore::GetInt("SaveVersion", 0); }
  std::string Selected() const { return window->locationCurr ? window->locationCurr->Id() : "none"; }

  EngineWorld world;
  ScopedDeviceStorage storage;
  PlayfabController playfab;
  LocationsController service;
  Ref<UI_Locations> window;
};

// The first build opens the free area without a push and shows each area once;
// the map holds every location of areas 1 to 5 named by id, at its map place.
TEST_F(LocationsWindow, TheFirstBuildOpensTheFreeAreaWithoutAPush) {
  Open(true);
  EXPECT_TRUE(service.GetAreaProgress("Area_1")->isBuyed);
  EXPECT_EQ(Pushes(), 0);
  EXPECT_EQ(window->listAreas_GOs.size(), service.areasProgress.size());
  EXPECT_EQ(window->listLocations_Items.size(), 45u);
  EXPECT_EQ(Item("Location_6_1"), nullptr);
  UI_Locations_LocationItem* first = Item("Location_1_1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject->name, "Location_1_1");
  EXPECT_EQ(first->transform->Parent(), window->levelMap->transform);
  const Vector2 pos = first->locationInfo->locationData->levelMapPos + UI_Locations::kMapOffset;
  EXPECT_EQ(RectTransform::Of(*first->gameObject).AnchoredPosition(), pos);
  EXPECT_TRUE(first->isCanPlay);
  EXPECT_FALSE(Item("Location_1_2")->isCanPlay);
  EXPECT_EQ(Selected(), "Location_1_1");
  // Area 2 is for sale on the map, at its price.
  EXPECT_TRUE(window->btnBuyArea[0]->ActiveSelf());
  EXPECT_EQ(window->btnBuyArea_price[0]->text, std::to_string(service.GetAreaData("Area_2")->price_Money));
}

// Finishing the last location of an area opens the next one with one push.
TEST_F(LocationsWindow, AFinishedAreaOpensTheNextWithOnePush) {
  service.SetAreaProgress("Area_2", true);
  Finish("1", 9);
  Finish("2", 9);
  LoadMenu();  // the hub's own start may push (the multiplayer unlock)
  const int before = Pushes();
  Open();
  EXPECT_TRUE(service.GetAreaProgress("Area_3")->isBuyed);
  EXPECT_FALSE(service.GetAreaProgress("Area_4")->isBuyed);
  EXPECT_EQ(Pushes() - before, 1);
  EXPECT_EQ(Selected(), "Location_3_1");
  EXPECT_FALSE(window->btnBuyArea[1]->ActiveSelf());  // Area 3 is bought now
}

// Without a selection the first unfinished location of areas 1 to 5 is
// selected; with those all done it is "Location_5_9", even when area 6 is open.
TEST_F(LocationsWindow, TheSelectionIsTheFirstUnfinishedLocation) {
  struct Case {
    std::vector<std::pair<std::string, int>> finished;
    bool area6;
    const char* selected;
  };
  const Case cases[] = {
      {{}, false, "Location_1_1"},
      {{{"1", 3}}, false, "Location_1_4"},
      {{{"1", 9}, {"2", 2}}, false, "Location_2_3"},
      {{{"1", 9}, {"2", 9}, {"3", 9}, {"4", 9}, {"5", 9}}, true, "Location_5_9"},
  };
  LoadMenu();
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    service.LoadData("", "");
    for (auto& [area, upTo] : c.finished) Finish(area, upTo);
    ProgressStore::SetBool("accessArea6", c.area6);
    Open();
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Item("Location_6_1") != nullptr, c.area6);
    window->gameObject->SetActive(false);
    EXPECT_EQ(Selected(), "none");
  }
}

// A location just past the finished leading ones can be played, the next not;
// the info panel tells the par, the cars, the stars and the lock.
TEST_F(LocationsWindow, TheInfoPanelAndThePlayableBoundary) {
  Finish("1", 1, "MiJCar");
  Finish("1", 1, "MiJeep");
  Open();
  EXPECT_TRUE(Item("Location_1_2")->isCanPlay);
  EXPECT_FALSE(Item("Location_1_3")->isCanPlay);
  Item("Location_1_1")->Click();
  EXPECT_EQ(window->txt_Location_Name->text, "First Tracks");
  const std::string cars = window->txt_Cars->text;
  EXPECT_EQ(cars.substr(cars.find(' ')), " 2/5 " + service.GetLocationProgress("Location_1_1")->GetCarsAsString());
  EXPECT_NE(cars.find(','), std::string::npos);
  EXPECT_TRUE(window->go_Location_StarsQuest[0]->ActiveSelf());  // finished
  EXPECT_TRUE(window->go_Location_Available->ActiveSelf());
  EXPECT_TRUE(Item("Location_1_1")->go_Selected->ActiveSelf());
  Item("Location_1_3")->Click();
  EXPECT_FALSE(Item("Location_1_1")->go_Selected->ActiveSelf());
  EXPECT_TRUE(window->go_Location_Lock->ActiveSelf());
  EXPECT_FALSE(window->go_Location_Available->ActiveSelf());
  EXPECT_FALSE(window->go_Play->ActiveSelf());
}

// The tour of the map plays on the first four builds only; it jumps to the
// last location, then eases back to the selected one and ends.
TEST_F(LocationsWindow, TheOverviewPlaysOnTheFirstFourBuilds) {
  for (int build = 1; build <= 5; ++build) {
    Open(true);
    EXPECT_EQ(window->isOverviewMap, build < 5) << build;
    window->gameObject->SetActive(false);
  }
  SettingsStore::SetInt("numEnterInMapWindow", 0);
  Open(true);
  const Vector2 jumped = window->levelMapScroll->ContentPosition();
  Engine::RunSeconds(0.6f);  // "OverViewMap": the ease to the selection starts slowly
  EXPECT_EQ(window->speedLerp, 1);
  EXPECT_FALSE(window->levelMap->GetComponent<Image>()->raycastTarget);
  Engine::RunSeconds(2.0f);
  EXPECT_FALSE(window->isOverviewMap);
  EXPECT_EQ(window->speedLerp, 25);
  EXPECT_TRUE(window->levelMap->GetComponent<Image>()->raycastTarget);
  EXPECT_GT(window->levelMapScroll->ContentPosition().x, jumped.x);
}

// A tapped location becomes the map's target; the content eases there and stops.
TEST_F(LocationsWindow, TheMapMovesToATappedLocationAndStops) {
  Open();
  Engine::RunSeconds(1);
  Item("Location_1_7")->Click();
  const float first = service.GetLocationData("Location_1_1")->levelMapPos.x;
  const float target = -(service.GetLocationData("Location_1_7")->levelMapPos.x - first + window->levelMapScroll->viewportWidth);
  EXPECT_FLOAT_EQ(window->levelMapContentLerpPos.x, target);
  EXPECT_EQ(service.locationCurr->Id(), "Location_1_7");
  EXPECT_EQ(service.areaCurr->Id(), "Area_1");
  Engine::RunSeconds(1);
  EXPECT_LT(window->dist, UI_Locations::kStopDistance);
  EXPECT_TRUE(window->isLevelMapTap);  // the move is off
}

// Buying a location tests the stored money (a stale hub copy buys nothing),
// blocks a second press for 3 s and rebuilds with the location open.
TEST_F(LocationsWindow, BuyingALocationChecksTheStoredMoney) {
  Open();
  const int price = service.GetLocationData("Location_1_3")->price;
  ProgressStore::SetInt("money", price - 1);
  UI_Garage_controller::instance->money = price * 10;  // stale
  Item("Location_1_3")->Click();
  window->Click_Buy();
  EXPECT_FALSE(service.GetLocationProgress("Location_1_3")->isBuyed);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), price - 1);

  ProgressStore::SetInt("money", price * 3);
  Item("Location_1_3")->Click();
  window->Click_Buy();
  EXPECT_TRUE(service.GetLocationProgress("Location_1_3")->isBuyed);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), price * 2);
  EXPECT_EQ(UI_Garage_controller::instance->money, price * 2);
  EXPECT_EQ(Pushes(), 1);
  EXPECT_TRUE(Item("Location_1_3")->isCanPlay);
  Item("Location_1_4")->Click();
  window->Click_Buy();  // within 3 s
  EXPECT_FALSE(service.GetLocationProgress("Location_1_4")->isBuyed);
  Engine::RunSeconds(3.1f);
  Item("Location_1_4")->Click();
  window->Click_Buy();
  EXPECT_TRUE(service.GetLocationProgress("Location_1_4")->isBuyed);
}

// A map buy button buys the area it is named after; a name of no area does nothing.
TEST_F(LocationsWindow, AMapButtonBuysTheAreaOfItsName) {
  Open();
  GameObject* stray = GameObject::Create("Area_9");
  ProgressStore::SetInt("money", 1000000);
  window->Click_Buy_Area(stray);
  window->Click_Buy_Area(nullptr);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 1000000);
  window->Click_Buy_Area(window->btnBuyArea[0].Get());
  EXPECT_TRUE(service.GetAreaProgress("Area_2")->isBuyed);
  EXPECT_FALSE(window->btnBuyArea[0]->ActiveSelf());
  EXPECT_EQ(window->listLocations_Items.size(), 45u);  // rebuilt once, not twice
}

// The list layout: an area's locations as a row numbered from 1, the row put
// at the selected item, and back from the row to the area list.
TEST_F(LocationsWindow, TheListLayoutShowsOneAreaAsARow) {
  GameObject* root = GameObject::Create("win");
  root->SetActive(false);
  auto* list = root->AddComponent<UI_Locations>();
  GameObject* areas = GameObject::Create("Areas", root->transform);
  GameObject* row = GameObject::Create("Row", root->transform);
  list->go_Areas = Ref<GameObject>(areas);
  list->go_Locations = Ref<GameObject>(row);
  list->tr_ParentAreas = Ref<Transform>(areas->transform);
  list->tr_ParentLocations = Ref<Transform>(row->transform);
  window = Ref<UI_Locations>(list);
  Finish("1", 2);
  root->SetActive(true);
  ASSERT_EQ(list->listAreas_GOs.size(), service.areasProgress.size());
  EXPECT_TRUE(list->listAreas_GOs[0]->go_Play->ActiveSelf());
  EXPECT_TRUE(list->listAreas_GOs[1]->go_Buy->ActiveSelf());
  list->listAreas_GOs[0]->Click_Play();
  ASSERT_EQ(list->listLocations_Items.size(), 9u);
  EXPECT_EQ(Selected(), "Location_1_3");
  EXPECT_FLOAT_EQ(row->transform->LocalPosition().x, -500);
  EXPECT_FALSE(areas->ActiveSelf());
  list->Click_Back();
  EXPECT_TRUE(areas->ActiveSelf());
  EXPECT_FALSE(row->ActiveSelf());
  // The whole last area finished: the row stands past its last location.
  Finish("5", 9);
  list->listAreas_GOs[4]->Click_Play();
  EXPECT_EQ(Selected(), "Location_5_9");
  EXPECT_FLOAT_EQ(row->transform->LocalPosition().x, -250 * 9);
}

// A location of another area tapped on the map makes that area and location current.
TEST_F(LocationsWindow, AMapLocationMakesItsAreaAndLocationCurrent) {
  Open();
  Item("Location_2_4")->Click();
  EXPECT_EQ(service.areaCurr->Id(), "Area_2");
  EXPECT_EQ(service.locationCurr->Id(), "Location_2_4");
  Item("Location_1_3")->Click();
  EXPECT_EQ(service.areaCurr->Id(), "Area_1");
  EXPECT_EQ(service.locationCurr->Id(), "Location_1_3");
}

// A player sent to the menu while the tutorial is still on at step 4 or lower
// has Location_1_1 counted finished, with the tutorial's time and car, by the
// career window and by the level map alike; later steps, a tutorial that is off
// and a location finished already are left as they are.
TEST_F(LocationsWindow, TheTutorialsFirstLevelCountsAsFinished) {
  struct Case {
    const char* name;
    bool on;
    int step;
    bool finishedBefore;
    bool finished;
    float time;
    std::vector<std::string> cars;
  };
  const Case cases[] = {
      {"at the menu step", true, 4, false, true, 42, {"MiJeep"}},
      {"mid lesson", true, 2, false, true, 42, {"MiJeep"}},
      {"second lesson", true, 5, false, false, LocationInfo::kNoTime, {}},
      {"tutorial off", false, 4, false, false, LocationInfo::kNoTime, {}},
      {"finished before", true, 4, true, true, 30, {"MiJCar"}},
  };
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialController>();
  tutorial->timerLevel_1 = 42;
  LoadMenu();
  for (bool levelMap : {false, true}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (levelMap ? " (level map)" : " (window)");
      ProgressStore::DeleteAll();
      service.LoadData("", "");
      if (c.finishedBefore) service.SetLocationProgress("Location_1_1", false, true, 30, "MiJCar");
      tutorial->isTutorial = c.on;
      tutorial->step = c.step;
      if (levelMap) {
        GameObject* map = GameObject::Create("Map");
        map->SetActive(false);
        map->AddComponent<LevelMap>();
        map->SetActive(true);
        Object::Destroy(map);
      } else {
        Open();
        window->gameObject->SetActive(false);
      }
      const LocationInfo& first = *service.GetLocationProgress("Location_1_1");
      EXPECT_EQ(first.isFinished, c.finished) << name;
      EXPECT_FLOAT_EQ(first.time, c.time) << name;
      EXPECT_EQ(first.cars, c.cars) << name;
      // What the window shows is what is stored.
      EXPECT_EQ(ProgressStore::GetString("Locations", "").find("Location_1_1,False,True") != std::string::npos,
                c.finished)
          << name;
    }
  }
}

// --- old levels ---

class LevelPanels : public LocationsWindow {
 protected:
  LevelPanelController* Panel(int level) {
    GameObject* go = GameObject::Find("Hub")->transform->Find("winLevels/Panel_level_" + std::to_string(level))->gameObject;
    return go->GetComponent<LevelPanelController>();
  }
  void ShowLevels(bool on) { UI_Garage_controller::instance->winLevels->SetActive(on); }
  RewardWorking* Ads() { return RewardWorking::instance; }
  void Watched() {
    Ads()->Placement = LevelPanelController::kPlacement;
    Ads()->AdsFinished.Raise();
  }
};

// Three adverts to go: 2, 1, 0 and open; leaving after one keeps 2 for the next
// visit; pressing twice before an advert ends counts that advert once; another
// placement's advert counts nothing.
TEST_F(LevelPanels, AnAdvertPanelCountsDownToOpen) {
  LoadMenu();
  if (!RewardWorking::instance) GameObject::Create("Ads")->AddComponent<RewardWorking>();
  ShowLevels(true);
  LevelPanelController* panel = Panel(3);
  ASSERT_TRUE(panel->Ads);
  EXPECT_EQ(panel->priceText->text, "3");
  EXPECT_EQ(panel->record->text, "0 m.");
  panel->BuyADS();
  panel->BuyADS();
  Watched();
  EXPECT_EQ(panel->priceText->text, "2");
  Ads()->Placement = "rew_x2_pve";
  Ads()->AdsFinished.Raise();
  EXPECT_EQ(panel->price, 2);
  ShowLevels(false);
  panel->price = 3;  // the designer value, as on a fresh visit
  ShowLevels(true);
  EXPECT_EQ(panel->priceText->text, "2");
  for (int left : {1, 0}) {
    panel->BuyADS();
    Watched();
    EXPECT_EQ(panel->price, left);
  }
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_3", false));
  EXPECT_FALSE(panel->btnBuy->ActiveSelf());
  EXPECT_TRUE(panel->bntPlay->ActiveSelf());
}

// Money panels buy from the stored money; every old level open hides the
// buy-all control and reports the achievement.
TEST_F(LevelPanels, BoughtLevelsStayOpenAndAllOpenHidesBuyAll) {
  LoadMenu();
  ShowLevels(true);
  LevelPanelController* panel = Panel(2);
  ProgressStore::SetInt("money", panel->price - 1);
  panel->Buy();
  EXPECT_FALSE(ProgressStore::GetBool("openlevel_2", false));
  ProgressStore::SetInt("money", panel->price + 7);
  panel->Buy();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 7);
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_2", false));
  EXPECT_EQ(UI_Garage_controller::instance->money, 7);
  for (int level : {3, 4, 5}) ProgressStore::SetBool("openlevel_" + std::to_string(level), true);
  ShowLevels(false);
  ShowLevels(true);
  for (int level = 1; level <= 5; ++level) EXPECT_TRUE(Panel(level)->bntPlay->ActiveSelf()) << level;
  EXPECT_FALSE(UI_Garage_controller::instance->btnBuyLevels->ActiveSelf());
}

// The loading picture of each level (4 for a scene of no number); a scene that
// does not load takes the loading window down again.
TEST_F(LevelPanels, PlayShowsTheLevelsLoadingPicture) {
  const std::pair<const char*, int> screens[] = {{"level_1", 1}, {"level_3", 3}, {"level_5", 5}, {"level_9", 4}, {"", 4}};
  for (auto [scene, screen] : screens) EXPECT_EQ(LevelPanelController::LoadScreenOf(scene), screen) << scene;
  LoadMenu();
  ShowLevels(true);
  LevelPanelController* panel = Panel(1);
  panel->nameScene = "no_such_level";
  panel->Play();
  EXPECT_FALSE(UI_Garage_controller::instance->winLoad->ActiveSelf());
  EXPECT_FALSE(UI_Garage_controller::instance->loadScreens->ActiveSelf());
}

}  // namespace
