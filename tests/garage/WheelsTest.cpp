// Disks and tyres: a car dressed from its wheel template and the stored choice,
// the wheel window's items, preview, equip and purchase.

#include "garage/DiskTire.h"
#include "garage/ItemListWheelsTires.h"
#include "garage/UI_Garage_controller.h"
#include "garage/WheelsTiresCarController.h"
#include "garage/WindowDiskTireController.h"

#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Each test spawns a car with Spawn, which dresses it from its wheel template and the stored
// choice, and then calls Open, which builds the window's items for that car. The order matters,
// because the window lists what the current car's wheels offer.
class WheelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgressStore::DeleteAll();
    // A car with one mount on each side, wearing the shipped SUV wheel, or a
    // wheel without disks.
    for (const char* wheel : {"Wheel_SUV", "Wheel_Bare"}) {
      // Doubled braces are literal braces for fmt; {0} is the wheel name. Instantiating the
      // template names the car "Car_Wheel_SUV(Clone)", which is why the stored keys in the tests
      // begin with that text.
      ContentLoader::DefineTemplate(std::string("Car_") + wheel, fmt::format(R"({{"name": "Car_{0}", "components": [
        {{"type": "WheelsTiresCarController", "wheels": [{{"ref": "R"}}], "wheelsLeft": [{{"ref": "L"}}],
          "wheel": "{0}", "s": 1.5}}], "children": [{{"name": "R"}}, {{"name": "L"}}]}})", wheel));
    }
    ContentLoader::DefineTemplate("Wheel_Bare", R"({"name": "Wheel_Bare", "components": [
      {"type": "DiskTire", "tires": ["t0", "t1"], "iconsTires": ["i0", "i1"]}],
      "children": [{"name": "t0"}, {"name": "t1"}]})");
    GameObject* hub = GameObject::Create("Hub");
    hub->AddComponent<UI_Garage_controller>();
    window = GameObject::Create("winDiskTire");
    // Kept inactive until the controller has both of its lists, since activation is what fills
    // them.
    window->SetActive(false);
    GameObject::Create("listDisk", window->transform);
    GameObject::Create("listTires", window->transform);
    controller = window->AddComponent<WindowDiskTireController>();
    controller->listDisk = window->transform->Find("listDisk")->gameObject;
    controller->listTires = window->transform->Find("listTires")->gameObject;
  }
  // Replaces the previous car, so one car is current at a time. Frames are stepped before
  // returning so that the wheels are dressed when a test looks at them.
  GameObject* Spawn(const char* car = "Car_Wheel_SUV") {
    if (spawned) Object::Destroy(spawned);
    spawned = Object::Instantiate(car);
    Engine::StepFrames(2);
    return spawned;
  }
  void Open() {
    // Switching off first turns an already open window into a fresh opening; SetActive(true) alone
    // would change nothing.
    window->SetActive(false);
    window->SetActive(true);
    Engine::StepFrames(1);
  }
  ItemListWheelsTires* Item(const std::string& path) {
    Transform* t = window->transform->Find(path);
    // A missing item gives null, so a test can report the path it looked for.
    return t ? t->gameObject->GetComponent<ItemListWheelsTires>() : nullptr;
  }
  // The shown model of each dressed wheel for disks (type 0) or tyres.
  static std::vector<std::string> Shown(const std::vector<std::string>& models) {
    // Names are added wheel by wheel. With two mounts, a correct result has exactly two entries; a
    // wheel showing two models at once would add a third. Each name passed in must exist under the
    // wheel, as Find is used without a check.
    std::vector<std::string> out;
    for (DiskTire* w : WheelsTiresCarController::instance->Dressed())
      for (const std::string& m : models)
        if (w->transform->Find(m)->gameObject->ActiveSelf()) out.push_back(m);
    return out;
  }
  static bool BuyShown(ItemListWheelsTires* item) { return item->buttonBuy->ActiveSelf(); }

  EngineWorld world;
  ScopedDeviceStorage storage;
  GameObject* window = nullptr;
  GameObject* spawned = nullptr;
  WindowDiskTireController* controller = nullptr;
};

TEST_F(WheelsTest, TheWindowListsEveryDiskAndTyreWithItsPriceAndOwnership) {
  // The ownership key is the car's object name, then "diskOpen" or "tireOpen", then the index.
  ProgressStore::SetBool("Car_Wheel_SUV(Clone)diskOpen2", true);
  Spawn();
  Open();
  struct Case {
    std::string path;
    int price;
    bool buy;
  };
  // Prices rise by position: disk i costs 1500 * (i + 1) and tyre i costs 1000 * (i + 1), so disk
  // 3 is 6000. Buy is hidden for item 0 of both lists, which needs no flag, and for disk 2, whose
  // flag was set above.
  for (const Case& c : {Case{"listDisk/disk_0", 1500, false}, Case{"listDisk/disk_1", 3000, true},
                        Case{"listDisk/disk_2", 4500, false}, Case{"listDisk/disk_3", 6000, true},
                        Case{"listTires/tire_0", 1000, false}, Case{"listTires/tire_1", 2000, true},
                        Case{"listTires/tire_2", 3000, true}}) {
    ItemListWheelsTires* item = Item(c.path);
    ASSERT_NE(item, nullptr) << c.path;
    EXPECT_EQ(item->price, c.price) << c.path;
    EXPECT_EQ(item->priceText->text, std::to_string(c.price)) << c.path;
    EXPECT_EQ(BuyShown(item), c.buy) << c.path;
  }
  EXPECT_EQ(Item("listDisk/disk_3")->icon->sprite, "icon_disk_Chrome");
  EXPECT_EQ(window->transform->Find("listDisk")->ChildCount(), 4);
  Open();  // rebuilt whole, not added to
  EXPECT_EQ(window->transform->Find("listDisk")->ChildCount(), 4);
  EXPECT_EQ(window->transform->Find("listTires")->ChildCount(), 3);
}

TEST_F(WheelsTest, APreviewOfAnUnownedDiskLeavesTheEquippedOneAndARespawnShowsIt) {
  const std::vector<std::string> disks = {"disk_Stock", "disk_Spoke", "disk_Sport", "disk_Chrome"};
  ProgressStore::SetInt("Car_Wheel_SUV(Clone)disk", 2);
  ProgressStore::SetBool("Car_Wheel_SUV(Clone)diskOpen2", true);
  Spawn();
  EXPECT_EQ(Shown(disks), (std::vector<std::string>{"disk_Sport", "disk_Sport"}));
  const DiskTire* wheel = WheelsTiresCarController::instance->Dressed()[0];
  // The scale is the "s" value of the car template.
  EXPECT_EQ(wheel->transform->LocalScale().x, 1.5f);
  Open();
  // Set on an unowned disk changes only the models on the car; the stored choice stays at 2.
  Item("listDisk/disk_3")->Set();
  EXPECT_EQ(Shown(disks), (std::vector<std::string>{"disk_Chrome", "disk_Chrome"}));
  EXPECT_EQ(ProgressStore::GetInt("Car_Wheel_SUV(Clone)disk", -1), 2);
  // Money short: previewed, not equipped, nothing spent.
  ProgressStore::SetInt("money", 100);
  Item("listDisk/disk_3")->Buy();
  EXPECT_EQ(ProgressStore::GetInt("Car_Wheel_SUV(Clone)disk", -1), 2);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 100);
  Item("listDisk/disk_0")->Set();  // item 0 is owned from the start
  EXPECT_EQ(ProgressStore::GetInt("Car_Wheel_SUV(Clone)disk", -1), 0);
  // Disk 2 is owned through its flag, so Set stores it in place of 0, and the new car has to read
  // it back.
  Item("listDisk/disk_2")->Set();
  Spawn();
  EXPECT_EQ(Shown(disks), (std::vector<std::string>{"disk_Sport", "disk_Sport"}));
}

TEST_F(WheelsTest, BuyingATyreEquipsItForGood) {
  ProgressStore::SetInt("money", 5000);
  Spawn();
  Open();
  // Tyre 2 costs 3000, which leaves 2000 of the 5000. The purchase stores both the ownership flag
  // and the choice, so no separate Set is needed.
  Item("listTires/tire_2")->Buy();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 2000);
  EXPECT_TRUE(ProgressStore::GetBool("Car_Wheel_SUV(Clone)tireOpen2", false));
  EXPECT_EQ(ProgressStore::GetInt("Car_Wheel_SUV(Clone)tire", 0), 2);
  EXPECT_FALSE(BuyShown(Item("listTires/tire_2")));
  // Opening again rebuilds the items from storage, so the hidden button now proves the flag was
  // saved and not merely that the old item was updated. Tyre 1 stays for sale.
  Open();
  EXPECT_FALSE(BuyShown(Item("listTires/tire_2")));
  EXPECT_TRUE(BuyShown(Item("listTires/tire_1")));
}

// The SUV wheel has four disks and three tyres, so 9 lies past the end and -1 before the start.
// Both fall back to index 0 rather than leaving a wheel with no model.
TEST_F(WheelsTest, AStoredIndexOutsideTheListsDressesTheFirstModel) {
  ProgressStore::SetInt("Car_Wheel_SUV(Clone)disk", 9);
  ProgressStore::SetInt("Car_Wheel_SUV(Clone)tire", -1);
  Spawn();
  EXPECT_EQ(Shown({"disk_Stock", "disk_Spoke", "disk_Sport", "disk_Chrome"}),
            (std::vector<std::string>{"disk_Stock", "disk_Stock"}));
  EXPECT_EQ(Shown({"tire_Road", "tire_Mud", "tire_Sand"}), (std::vector<std::string>{"tire_Road", "tire_Road"}));
}

TEST_F(WheelsTest, AWheelWithoutDisksStillListsItsTyresAndNoCarLeavesTheWindowEmpty) {
  // No car has been spawned yet, so there are no wheels to list and the window must open without
  // one.
  Open();
  EXPECT_EQ(window->transform->Find("listDisk")->ChildCount(), 0);
  EXPECT_EQ(window->transform->Find("listTires")->ChildCount(), 0);
  Spawn("Car_Wheel_Bare");
  Open();
  EXPECT_EQ(window->transform->Find("listDisk")->ChildCount(), 0);
  EXPECT_EQ(window->transform->Find("listTires")->ChildCount(), 2);
  EXPECT_TRUE(controller->listTires->ActiveSelf());
}

// Runs on the shipped data, so a content edit that breaks the link between cars, wheel templates
// and the catalogues fails here.
TEST(WheelContentTest, EveryCarWearsTheWheelOfItsTypeAndEveryWheelMatchesItsCatalogue) {
  EngineWorld world;
  const auto read = [](const std::string& file) {
    std::ifstream in(ContentLoader::DataDirectory() + "/" + file);
    return nlohmann::json::parse(in);
  };
  const nlohmann::json boot = read("scenes/boot.json");
  std::map<std::string, nlohmann::json> catalogue;
  for (const auto& o : boot["objects"])
    if (o["name"] == "DiskTire" || o["name"] == "DiskTireTrucks") catalogue[o["name"]] = o["components"][0];
  for (const auto& [wheel, list] : {std::pair{"Wheel_SUV", "DiskTire"}, std::pair{"Wheel_Truck", "DiskTireTrucks"}}) {
    std::vector<std::string> errors;
    GameObject* made = ContentLoader::InstantiateTemplate(wheel, nullptr, nullptr, nullptr, &errors);
    ASSERT_NE(made, nullptr);
    // The message is evaluated only when the check fails, and then errors has a first element.
    EXPECT_TRUE(errors.empty()) << errors[0];
    const DiskTire* d = made->GetComponent<DiskTire>();
    // The comparison includes order, which counts because a stored choice is an index into these
    // lists.
    EXPECT_EQ(d->disks, catalogue[list]["disks"].get<std::vector<std::string>>()) << wheel;
    EXPECT_EQ(d->tires, catalogue[list]["tires"].get<std::vector<std::string>>()) << wheel;
  }
  for (const auto& name : boot["objects"]) {
    if (name["name"] != "CarsList") continue;
    for (const auto& car : name["components"][0]["cars"]) {
      GameObject* made = Object::Instantiate(car.get<std::string>());
      ASSERT_NE(made, nullptr) << car;
      const auto* wheels = made->GetComponent<WheelsTiresCarController>();
      ASSERT_NE(wheels, nullptr) << car;
      // Type 0 wears the SUV wheel, and any other type the truck wheel.
      EXPECT_EQ(wheels->wheel, made->GetComponent<CarSettings>()->typeCar == 0 ? "Wheel_SUV" : "Wheel_Truck") << car;
      // The mounts are split over a right and a left list, so only their sum has to be four.
      EXPECT_EQ(wheels->wheels.size() + wheels->wheelsLeft.size(), 4u) << car;
    }
  }
}

TEST(WheelContentTest, FewerIconsThanModelsIsALoadError) {
  EngineWorld world;
  ContentLoader::DefineTemplate("Wheel_Short", R"({"name": "Wheel_Short", "components": [
    {"type": "DiskTire", "disks": ["a", "b"], "iconsDisks": ["ia"], "tires": ["t"], "iconsTires": ["it"]}]})");
  std::vector<std::string> errors;
  GameObject* made = ContentLoader::InstantiateTemplate("Wheel_Short", nullptr, nullptr, nullptr, &errors);
  // Only the disks are mismatched; one tyre with one icon is in order, so a single error is
  // expected.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("2 disks but 1 icons"), std::string::npos) << errors[0];
  // The wheel is still made, and asking for the icon past the end gives an empty name.
  EXPECT_EQ(made->GetComponent<DiskTire>()->IconDisk(1), "");
}

}  // namespace
