// The chest roulette on the first level's result screen, with the roulette
// service and wheel catalogues of the boot scene: the strip, the slide to the
// winning cell and the grant.

#include "core/CarsList.h"
#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "rewards/RouletteController.h"
#include "rewards/UI_Roulette.h"
#include "run/UI_Controller.h"
#include "shop/RewardWorking.h"
#include "shop/admanager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

// EXPECT is used because ASSERT cannot return from a non-void function. If the read leaves the
// text empty, parse throws and the test fails there.
nlohmann::json ReadScene(const std::string& name) {
  std::string text;
  EXPECT_TRUE(ContentLoader::ReadFile(ContentLoader::DataDirectory() + "/scenes/" + name + ".json", text));
  return nlohmann::json::parse(text);
}

// Builds one playable scene out of two: the level's JSON is edited in memory, with objects copied
// from the boot scene, and loaded only when complete. The tests then drive the window by object
// path through At and Tap, and move time with Engine::RunSeconds.
class ChestRouletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetMemoryMB(4000);
    nlohmann::json scene = ReadScene("level_1");
    bool hasScreens = false;
    // Adds the LevelUI template only when the level does not already carry it, so the scene never
    // gets a second one from here. An object without a "template" key reads as "" and does not
    // match.
    for (const auto& o : scene["objects"]) hasScreens |= o.value("template", "") == "LevelUI";
    if (!hasScreens) scene["objects"].push_back({{"template", "LevelUI"}});
    // The boot scene's roulette service and wheel catalogues.
    const nlohmann::json boot = ReadScene("boot");
    for (const auto& o : boot["objects"]) {
      const std::string name = o.value("name", "");
      if (name == "RouletteController" || name == "DiskTire" || name == "DiskTireTrucks") scene["objects"].push_back(o);
    }
    // Points the car list at the two catalogues just copied in. It has to happen before the load,
    // which gets the finished text, and it writes to the first component, so the order of
    // components in the scene file matters.
    for (auto& o : scene["objects"]) {
      if (o.value("name", "") != "CarsList") continue;
      o["components"][0]["diskTire"] = {{"ref", "/DiskTire"}};
      o["components"][0]["diskTireTrucks"] = {{"ref", "/DiskTireTrucks"}};
    }
    const auto errors = SceneManager::LoadSceneFromText(scene.dump(), "level_1");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(UI_Controller::instance);
    ASSERT_TRUE(RouletteController::instance);
    CarsList::instance->SetupCarsSorted();
    roulette = UI_Roulette::instance;
    ASSERT_TRUE(roulette);
    // Both callbacks are replaced by counters: a test can tell that the level would be left or a
    // video shown, and decides itself when the video pays out by calling
    // ads.rewardOfRewardedVideo().
    roulette->leaveLevel = [this] { ++left; };
    ads.showRewarded = [this] { ++videos; };
  }
  void TearDown() override { Device::Reset(); }

  // Hidden objects too, as the window's own fields see them.
  GameObject* At(const std::string& path) {
    // An empty path means the roulette window itself; a path that does not exist gives null.
    if (path.empty()) return roulette->gameObject;
    Transform* t = roulette->transform->Find(path);
    return t != nullptr ? t->gameObject : nullptr;
  }
  void Tap(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<Button>()->Click()) << path;
  }
  const RouletteItem& Winner() { return *RouletteController::instance->Winner(); }
  // Lists the visible cells in child order, so the middle entry of the result is the cell at the
  // centre of the strip.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    Transform* list = At("go_Roulette/List")->transform;
    for (int i = 0; i < list->ChildCount(); ++i)  // the cells in view; pooled ones are hidden
      if (list->GetChild(i)->gameObject->ActiveSelf()) names.push_back(list->GetChild(i)->gameObject->name);
    return names;
  }

  // Members are destroyed in reverse order, so the world goes down while the device storage is
  // still in place.
  ScopedDeviceStorage storage;
  EngineWorld world;
  RewardWorking reward;
  admanager ads;
  UI_Roulette* roulette = nullptr;
  int left = 0, videos = 0;
};

// Starts from empty storage, which makes this the first chest: it opens without a video, holds a
// car, and puts the winner at cell 45 of 90.
TEST_F(ChestRouletteTest, TheFirstChestIsAFreeCarChestThatLandsOnItsCar) {
  UI_Controller::instance->MenuOrRoulete();
  ASSERT_TRUE(At("")->ActiveInHierarchy());
  EXPECT_FALSE(At("Close")->ActiveSelf());
  EXPECT_FALSE(At("go_OpenBox/Ads")->ActiveSelf());

  Tap("go_OpenBox/Open");
  EXPECT_EQ(videos, 0);
  // The fallback is true, so reading false proves the flag was written and is not just missing.
  EXPECT_FALSE(ProgressStore::GetBool("firtsLootBox", true));
  EXPECT_FALSE(ProgressStore::GetBool("isCarBox", true));
  EXPECT_EQ(ProgressStore::GetInt("currentBox", -1), 1);
  EXPECT_EQ(RouletteController::instance->items.size(), 90u);
  EXPECT_EQ(RouletteController::instance->randItemID, 45);
  EXPECT_FALSE(At("go_OpenBox")->ActiveSelf());
  EXPECT_TRUE(At("go_Roulette")->ActiveSelf());

  Tap("go_Roulette/Spin");
  // The spin is bracketed between 4.8 and 5.2 seconds: nothing is shown or granted at the first
  // mark, and both are done at the second.
  Engine::RunSeconds(4.8);
  EXPECT_FALSE(At("go_Reward")->ActiveSelf());
  EXPECT_FALSE(ProgressStore::GetBool("DuneRunner", false));
  Engine::RunSeconds(0.4);
  ASSERT_TRUE(At("go_Reward")->ActiveSelf());
  EXPECT_EQ(At("go_Reward/txt_Reward")->GetComponent<Text>()->text, "DuneRunner");
  EXPECT_TRUE(ProgressStore::GetBool("DuneRunner", false));
  // The strip came to rest centred on the winning cell.
  const auto rows = RowNames();
  // Integer division gives the centre of an odd number of rows, for example index 3 of 7.
  EXPECT_EQ(rows[rows.size() / 2], "Item 45");
  // One chest opened out of the ten that lead to a car chest gives 1 / 10 = 0.1.
  EXPECT_FLOAT_EQ(At("Progress")->GetComponent<Image>()->fillAmount, 0.1f);

  Tap("go_Reward/Take");
  EXPECT_EQ(left, 1);
}

TEST_F(ChestRouletteTest, EveryTenthChestHoldsACarAndOthersWinAMiddleCell) {
  ProgressStore::SetBool("firtsLootBox", false);
  ProgressStore::SetBool("isCarBox", false);
  ProgressStore::SetInt("currentBox", 9);
  // The service already woke when the scene loaded, so Awake is run again to take up the values
  // just stored.
  RouletteController::instance->Awake();
  UI_Controller::instance->MenuOrRoulete();
  Tap("go_OpenBox/Open");
  // Past the first chest, Open only asks for a video; the strip stays hidden until the reward
  // callback runs.
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(reward.Placement, "chest_pve_open");
  EXPECT_FALSE(At("go_Roulette")->ActiveSelf());
  ads.rewardOfRewardedVideo();
  EXPECT_TRUE(RouletteController::instance->isCarBox);
  EXPECT_EQ(RouletteController::instance->randItemID, 45);
  EXPECT_EQ(Winner().property[0], "car");
  Tap("go_Roulette/Spin");
  EXPECT_FLOAT_EQ(At("Progress")->GetComponent<Image>()->fillAmount, 1.0f);  // full while the car chest spins
  Engine::RunSeconds(5.2);

  // Nine chests of the normal mix, then the next car chest.
  for (int i = 1; i <= 9; ++i) {
    RouletteController::instance->OpenBox();
    EXPECT_FALSE(RouletteController::instance->isCarBox) << i;
    // A normal chest wins somewhere in cells 30 to 59, the middle third of the 90, which leaves
    // cells on both sides for the strip to show. A car chest is fixed at 45.
    EXPECT_GE(RouletteController::instance->randItemID, 30);
    EXPECT_LT(RouletteController::instance->randItemID, 60);
  }
  RouletteController::instance->OpenBox();
  EXPECT_TRUE(RouletteController::instance->isCarBox);
  EXPECT_EQ(RouletteController::instance->randItemID, 45);
}

TEST_F(ChestRouletteTest, RollsFallInTheirBandsAndEachKindIsGranted) {
  RouletteController& service = *RouletteController::instance;
  // With a single car in the chest list, the car rolls have a known result, DuneRunner.
  CarsList::instance->carsRoulette = {CarsList::instance->carRouletteFree};
  struct Case {
    int roll;
    const char* kind;
  };
  // Both ends of each band are tried: 0 to 10 is a car, 11 to 35 money, 36 to 60 exp, 61 to 80 a
  // disk and 81 to 99 a tire. Moving a limit by one breaks a case here.
  for (const Case& c : {Case{0, "car"}, Case{10, "car"}, Case{11, "money"}, Case{35, "money"}, Case{36, "exp"},
                        Case{60, "exp"}, Case{61, "disk"}, Case{80, "disk"}, Case{81, "tire"}, Case{99, "tire"}}) {
    const RouletteItem item = service.GenerateReward(false, c.roll);
    ASSERT_EQ(item.property[0], c.kind) << c.roll;
    const std::string& kind = item.property[0];
    if (kind == "money" || kind == "exp") {
      // The meaning of property depends on the kind in its first entry: money and exp keep the
      // amount second, a car its name second, and wheels a name second and an index third.
      const int amount = std::stoi(item.property[1]);
      EXPECT_GE(amount, 100);
      EXPECT_LT(amount, 1000);
      EXPECT_EQ(item.desc, "x" + item.property[1]);
      const char* key = kind == "money" ? "money" : "exp";
      // Two rolls pay into each of these keys, so the grant is measured against the balance just
      // before it.
      const int before = ProgressStore::GetInt(key, 0);
      item.SaveReward();
      EXPECT_EQ(ProgressStore::GetInt(key, 0), before + amount) << c.roll;
    } else if (kind == "disk" || kind == "tire") {
      const int index = std::stoi(item.property[2]);
      EXPECT_FALSE(item.icon.empty()) << c.roll;
      const std::string key = kind == "disk" ? WheelUnlockFlag::Disk(item.property[1], index)
                                             : WheelUnlockFlag::Tire(item.property[1], index);
      item.SaveReward();
      EXPECT_TRUE(ProgressStore::GetBool(key, false)) << key;
    } else {
      EXPECT_EQ(item.property[1], "DuneRunner");
    }
  }
  // The car flag without a car of car chests: a car of the chest list.
  CarsList::instance->carRouletteFree = nullptr;
  // Roll 99 alone would give a tire, so a car here shows that the flag outranks the roll.
  EXPECT_EQ(service.GenerateReward(true, 99).property[0], "car");
  // An empty chest list pays money instead.
  CarsList::instance->carsRoulette.clear();
  EXPECT_EQ(service.GenerateReward(false, 0).property[0], "money");
}

TEST_F(ChestRouletteTest, LeavingMidSpinGrantsTheChestOnce) {
  ProgressStore::SetBool("firtsLootBox", false);
  UI_Controller::instance->MenuOrRoulete();
  Tap("go_OpenBox/Open");
  ads.rewardOfRewardedVideo();
  // A known winner so its grant can be counted.
  RouletteItem& winner = RouletteController::instance->items[static_cast<size_t>(RouletteController::instance->randItemID)];
  // The reference points into the service's own items, so the change alters what the chest will
  // really grant.
  winner.property = {"money", "250"};
  Tap("go_Roulette/Spin");
  Engine::RunSeconds(1);
  Tap("Close");
  EXPECT_EQ(left, 1);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 250);
  // Six more seconds run past the moment the spin would have ended. A second grant at that point
  // would make the balance 500.
  Engine::RunSeconds(6);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 250);
}

}  // namespace

namespace {

// The free-stuff track's roulette in the hub: every cell a garage car, cell 45 wins.
TEST(GarageRouletteTest, TheHubStripIsAllGarageCarsAndARunChestAfterItHasTheNormalMix) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  ASSERT_TRUE(SceneManager::LoadScene("menu"));
  Engine::StepFrames(1);
  // The service is created by hand after the menu has loaded and before the roulette window is
  // switched on and clicked.
  RouletteController* service = GameObject::Create("RouletteController")->AddComponent<RouletteController>();
  GameObject* hub = GameObject::Find("Hub");
  ASSERT_NE(hub, nullptr);
  Transform* stuff = hub->transform->Find("win_Stuff");
  ASSERT_NE(stuff, nullptr);
  // The parent window is switched on first, because a child counts as active in the hierarchy only
  // when its parents are active too.
  stuff->gameObject->SetActive(true);
  Transform* win = stuff->Find("winRoulette");
  ASSERT_NE(win, nullptr);
  win->gameObject->SetActive(true);
  UI_Roulette* roulette = win->gameObject->GetComponent<UI_Roulette>();
  ASSERT_NE(roulette, nullptr);
  EXPECT_TRUE(roulette->isGarageRoulette);
  ASSERT_TRUE(win->Find("go_OpenBox/Open")->gameObject->GetComponent<Button>()->Click());
  ASSERT_EQ(service->items.size(), 90u);
  std::set<std::string> garage;
  // Cells store car names, so the garage cars are turned into template names before they are
  // compared.
  for (const auto& car : CarsList::instance->carsRouletteInGarage) garage.insert(CarsList::TemplateName(car.Get()));
  for (const RouletteItem& cell : service->items) {
    ASSERT_EQ(cell.property[0], "car");
    EXPECT_TRUE(garage.count(cell.property[1])) << cell.property[1];
  }
  EXPECT_EQ(service->randItemID, 45);
  // Copied before the spin, so the later check is against the car chosen when the box was opened.
  const std::string won = service->Winner()->property[1];
  ASSERT_TRUE(win->Find("go_Roulette/Spin")->gameObject->GetComponent<Button>()->Click());
  Engine::RunSeconds(5.2);
  EXPECT_TRUE(ProgressStore::GetBool(won, false)) << won;
  EXPECT_EQ(win->Find("go_Reward/txt_Reward")->gameObject->GetComponent<Text>()->text, service->Winner()->desc);
  ASSERT_TRUE(win->Find("go_Reward/Take")->gameObject->GetComponent<Button>()->Click());
  EXPECT_FALSE(win->gameObject->ActiveSelf());

  // Opening a run chest on the same service must clear the garage mode. At least three kinds among
  // the cells rule out a strip still made of cars.
  service->OpenBox();
  EXPECT_FALSE(service->isGarageRoulette);
  std::set<std::string> kinds;
  for (const RouletteItem& cell : service->items) kinds.insert(cell.property[0]);
  EXPECT_GT(kinds.size(), 2u);
}

}  // namespace
