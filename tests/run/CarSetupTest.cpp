// A catalogue car made from its template takes the player's stored upgrades:
// levels keyed the old way by catalogue index, paint, size and suspension on
// the wheels and the track, the tractor's fixed track, and the showroom lock.

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A scene holding only the first level's car catalogue.
void LoadCatalogueScene(const std::string& sceneName) {
  std::string text;
  // The fatal assertions need a void function, and one that fails leaves only this helper, not the
  // test that called it.
  ASSERT_TRUE(ContentLoader::ReadFile(ContentLoader::DataDirectory() + "/scenes/level_1.json", text));
  nlohmann::json level = nlohmann::json::parse(text);
  nlohmann::json scene = {{"objects", nlohmann::json::array()}};
  for (const auto& o : level["objects"]) {
    // The empty default passes over objects that have no name, where indexing a missing key of a
    // const object would not be allowed.
    if (o.value("name", "") == "CarsList") scene["objects"].push_back(o);
  }
  // The scene name is the caller's choice, so the same catalogue can stand in for the menu or for
  // a level.
  SceneManager::LoadSceneFromText(scene.dump(), sceneName);
  ASSERT_TRUE(CarsList::instance);
}

struct CarSetup : ::testing::Test {
  EngineWorld world;
  void SetUp() override {
    ProgressStore::DeleteAll();
    LoadCatalogueScene("level_1");
  }
  void TearDown() override { ProgressStore::DeleteAll(); }

  // Makes a car from its template and lets it start.
  CarSettings* Make(const char* templateName) {
    // Stored levels must be written before this call, because the one frame below is where the car
    // starts and takes them. The null check stays after the EXPECT, which reports a failure but
    // does not stop the function.
    GameObject* car = Object::Instantiate(templateName, Vector3{0, 50, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_NE(car, nullptr);
    Engine::StepFrames(1);
    return car != nullptr ? car->GetComponent<CarSettings>() : nullptr;
  }
  // Local x carries the side: right wheels are positive, left wheels negative.
  static float WheelX(const Ref<VehicleWheel>& w) { return w->transform->LocalPosition().x; }
};

TEST_F(CarSetup, IndexKeyedLevelsOfAnOldSaveAreApplied) {
  const int id = CarsList::instance->FindCarID("MiJeep");
  ASSERT_GT(id, 0);
  const std::string old = std::to_string(id);
  // The expected factors all come to 5 percent of the base per level: fuel 20 gives 1 + 1.0 = 2,
  // speed 10 gives 1.5 and power 4 gives 1.2.
  ProgressStore::SetInt("fuel" + old, 20);
  ProgressStore::SetInt("speed" + old, 10);
  ProgressStore::SetInt("power" + old, 4);
  CarSettings* s = Make("MiJeep");
  ASSERT_NE(s, nullptr);
  VehicleController* v = s->vehicle.Get();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(s->fuelLevel, 20);
  EXPECT_FLOAT_EQ(s->fuelMax, 2 * s->baseFuel);
  EXPECT_NEAR(s->car_Controller->fuel, s->fuelMax, 0.01f);  // a full upgraded tank, one frame burnt
  EXPECT_FLOAT_EQ(v->maxspeed, 1.5f * s->baseSpeed);
  EXPECT_FLOAT_EQ(v->engineTorque, 1.2f * s->basePower);
  // The newer settings-name key wins once it exists.
  ProgressStore::SetInt("fuel" + s->name, 2);
  // The index keys are still stored here, speed at 10 among them. The speed level nevertheless
  // drops to 0, so one level under the settings name is enough to set the old speed key aside too;
  // the two key styles are not mixed.
  s->GetUpgrade();
  EXPECT_EQ(s->fuelLevel, 2);
  EXPECT_EQ(s->speedLevel, 0);
}

TEST_F(CarSetup, AnOldPaintIsStoredUnderTheNameOnlyWhenTheCarAlreadyShowsIt) {
  const std::string old = std::to_string(CarsList::instance->FindCarID("MiJeep"));
  struct Case {
    Color stored;
    bool copied;
  } cases[] = {{Color::White(), true}, {Color{0.2f, 0.4f, 0.6f, 1}, false}};
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    ProgressStore::SetInt("fuel" + old, 1);
    ProgressStore::SetColor("color" + old, c.stored);
    CarSettings* s = Make("MiJeep");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ProgressStore::HasKey("color" + s->name), c.copied);
    const Color shown = s->carMat->GetMaterial().color();
    // Blue alone tells the two cases apart, 1 against 0.6, and the tolerance is one step of an
    // 8-bit channel.
    EXPECT_NEAR(shown.b, c.stored.b, 1.0f / 255);  // the car wears it either way
    Object::DestroyImmediate(s->gameObject);
  }
}

TEST_F(CarSetup, SizeScalesWheelsAndWidensTheTrackOnceWhateverTheCalls) {
  // The keys are built from the settings name, which is read off a live car. That probe is then
  // removed, and a second car starts with the values already stored.
  CarSettings* probe = Make("MiJCar");
  ASSERT_NE(probe, nullptr);
  ProgressStore::SetInt("Size" + probe->name, 200);
  ProgressStore::SetInt("Suspension" + probe->name, 150);
  Object::DestroyImmediate(probe->gameObject);

  CarSettings* s = Make("MiJCar");
  ASSERT_NE(s, nullptr);
  VehicleController* v = s->vehicle.Get();
  const float base = s->defDistWheel;
  ASSERT_GT(base, 0);
  // Repeated calls must work from the default distance, not from where the wheels stand now;
  // otherwise the second call would give 16/9 of the base instead of 4/3. Size and suspension are
  // percentages, so 200 doubles the default radius and 150 gives 1.5 times the default travel.
  for (int call = 0; call < 3; ++call) {
    s->GetUpgrade();
    EXPECT_NEAR(WheelX(v->frontRightWheel), base * 4 / 3, 1e-4f) << call;
    EXPECT_NEAR(WheelX(v->rearLeftWheel), -base * 4 / 3, 1e-4f) << call;
    for (const auto& w : v->wheels) {
      EXPECT_FLOAT_EQ(w->Collider()->radius, 2 * w->defSize);
      EXPECT_FLOAT_EQ(w->Collider()->suspensionDistance, 1.5f * w->defSuspension);
    }
  }
}

TEST_F(CarSetup, ATractorKeepsItsTrackAtEverySize) {
  CarSettings* s = Make("FieldTractor");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->isTractor);
  const float before = WheelX(s->vehicle->frontRightWheel);
  // The size is set on the component, bypassing the store, and applied directly. The radius still
  // grows by maxSize / 100; only the track is held.
  s->currSize = s->maxSize;
  s->SetSizeAndSuspension();
  EXPECT_FLOAT_EQ(WheelX(s->vehicle->frontRightWheel), before);
  EXPECT_FLOAT_EQ(s->vehicle->wheels[0]->Collider()->radius, s->vehicle->wheels[0]->defSize * s->maxSize / 100);
}

TEST_F(CarSetup, ACarWithoutDrivingRulesStillTakesItsSize) {
  ProgressStore::SetInt("SizeMiJCar", 120);
  GameObject* car = Object::Instantiate("MiJCar", Vector3{0, 50, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(car, nullptr);
  // The rules go before the first frame, so the car's start already runs without them. The stored
  // 120 must still give 1.2 times the default radius.
  Object::DestroyImmediate(car->GetComponent<VehicleRules>());
  Engine::StepFrames(1);
  const CarSettings* s = car->GetComponent<CarSettings>();
  ASSERT_TRUE(s->vehicle);
  const auto& wheel = s->vehicle->wheels.front();
  EXPECT_FLOAT_EQ(wheel->Collider()->radius, 1.2f * wheel->defSize);
}

TEST(CarShowroom, TheMenuHoldsTheCarInPlace) {
  // The check below asks for all four bits together. Vertical movement and rotation about x are
  // outside the mask, so the test says nothing about them, and a level car may hold some of the
  // four but not the full set.
  const int held = FreezePositionX | FreezePositionZ | FreezeRotationY | FreezeRotationZ;
  for (const char* scene : {"menu", "level_1"}) {
    // A new world for each scene keeps the menu's car out of the level's pass. There is no fixture
    // here, so the test empties the store itself, before each pass and at the end.
    EngineWorld world;
    ProgressStore::DeleteAll();
    LoadCatalogueScene(scene);
    GameObject* car = Object::Instantiate("MiJCar", Vector3{0, 50, 0}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(car, nullptr);
    Engine::StepFrames(1);
    const int constraints = car->GetComponent<Rigidbody>()->constraints;
    EXPECT_EQ((constraints & held) == held, std::string(scene) == "menu") << scene;
  }
  ProgressStore::DeleteAll();
}

}  // namespace
