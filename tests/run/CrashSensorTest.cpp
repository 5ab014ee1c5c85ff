// The crash sensor with its real head ray: what a head contact does in a level
// run, how a flip against the ground is counted, the race bang of this
// device's car only, and the detached collision spheres.

#include "RunFixture.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/RaceEvent.h"
#include "run/CollisionController.h"
#include "run/HeadController.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"
#include "platform/render.h"
#include "run/sphereContr.h"

namespace {

// The car's attitude on its roof and upright, facing along +x.
Quaternion OnItsRoof() { return Quaternion::AngleAxis(180, Vector3{0, 0, 1}) * Quaternion::Euler(0, 90, 0); }
Quaternion Upright() { return Quaternion::Euler(0, 90, 0); }

struct SensorFixture : RunFixture {
  VehicleRules* car = nullptr;
  HeadController* head = nullptr;
  UI_Controller* screens = nullptr;

  void SetUp() override {
    RunFixture::SetUp();
    screens = GameObject::Create("Screens")->AddComponent<UI_Controller>();
    car = PlaceCar(0);
    car->transform->SetPosition(Vector3{0, 5, 0});
    GameObject* headObject = GameObject::Create("Head", car->transform);
    headObject->transform->SetLocalPosition(Vector3{0, 1, 0});
    head = headObject->AddComponent<HeadController>();
    head->trParent = car->transform;
  }
  // A slab whose top face is `gap` beyond the head along the head's up direction.
  GameObject* SlabAtHead(float gap, int layer) {
    GameObject* slab = GameObject::Create("Slab");
    slab->layer = layer;
    const Vector3 up = head->transform->Up();
    slab->transform->SetPosition(head->transform->Position() + up * (gap + 0.5f));
    slab->AddComponent<BoxCollider>()->size = Vector3{4, 1, 4};
    return slab;
  }
};

TEST_F(SensorFixture, HeadOnTheGroundEndsTheRunUnlessItsLayerPassesThrough) {
  struct Case {
    int layer;
    float gap;
    bool crash;
  } cases[] = {{0, 0.3f, true}, {HeadController::kIgnoredLayerA, 0.3f, false},
               {HeadController::kIgnoredLayerB, 0.3f, false}, {0, 0.7f, false}};
  for (const Case& c : cases) {
    car->transform->SetRotation(OnItsRoof());
    GameObject* slab = SlabAtHead(c.gap, c.layer);
    head->Step(0.02f);
    EXPECT_EQ(level->crash, c.crash) << c.layer << " at " << c.gap;
    EXPECT_EQ(head->wasCrash, c.crash);
    EXPECT_EQ(level->runEnd == RunEnd::Crash, c.crash);
    Object::DestroyImmediate(slab);
    // A fresh driver and attempt for the next case.
    head->wasCrash = false;
    head->control = true;
    level->crash = false;
    level->runEnd = RunEnd::None;
  }
}

TEST_F(SensorFixture, FlipWithTheHeadOnTheGroundIsATaskFlipButNoTrick) {
  auto* tricks = car->gameObject->AddComponent<TrickDetect>();
  Engine::StepFrames(1);
  ChooseBonus("GodMode");  // the head contact must not end the run
  tricks->InitTricks();

  struct Case {
    bool headOnGround;
    float trickFlips;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    car->transform->SetRotation(OnItsRoof());
    ASSERT_TRUE(HeadController::IsUpsideDown(car->transform->Rotation().x));
    head->Step(0.02f);
    car->transform->SetRotation(Upright());
    GameObject* slab = c.headOnGround ? SlabAtHead(0.2f, 0) : nullptr;
    const float before = tricks->trick_Flips->statTemp;
    head->Step(0.02f);
    EXPECT_EQ(tricks->trick_Flips->statTemp - before, c.trickFlips) << c.headOnGround;
    EXPECT_EQ(head->isCollideHead, c.headOnGround);
    if (slab != nullptr) Object::DestroyImmediate(slab);
  }
  EXPECT_EQ(ProgressStore::GetInt("cuvyrocprogress"), 2);
  EXPECT_FALSE(level->crash);
}

TEST_F(SensorFixture, ALevelWithoutItsScreensIsNoLevelRun) {
  // Without the screens the sensor runs as in a race: its ray is shorter and a
  // head contact bangs instead of ending a run.
  Object::DestroyImmediate(screens->gameObject);
  car->transform->SetRotation(OnItsRoof());
  SlabAtHead(0.4f, 0);  // inside the level ray, beyond the race ray
  head->Step(0.02f);
  EXPECT_FALSE(level->crash);
  EXPECT_FALSE(head->isCollideHead);
}

struct RaceFixture : SensorFixture {
  MP_Events* events = nullptr;
  std::vector<std::string> bangs;
  MP_Car raceCar;

  void SetUp() override {
    SensorFixture::SetUp();
    Object::DestroyImmediate(screens->gameObject);  // a race scene has no level screens
    events = GameObject::Create("Events")->AddComponent<MP_Events>();
    events->raise = [this](const RaceEvent& e) {
      if (e.code == RaceEvent::Bang && !e.content.empty()) bangs.push_back(e.content.front());
    };
    raceCar.hasNetworkView = true;
    raceCar.viewID = 1001;
  }
};

TEST_F(RaceFixture, OnlyThisDevicesUnfinishedCarBangs) {
  struct Case {
    bool hasView, mine, finished, bang;
  } cases[] = {{true, true, false, true},   // this device's car
               {true, false, false, false}, // the other player's copy
               {false, true, false, false}, // a car outside the race
               {true, true, true, false}};  // already over the line
  for (const Case& c : cases) {
    raceCar.hasNetworkView = c.hasView;
    raceCar.viewIsMine = c.mine;
    raceCar.isFinish = c.finished;
    head->isCanBang = true;
    bangs.clear();
    head->RaceHit(true, 0, level->gameObject, &raceCar);
    EXPECT_EQ(bangs, c.bang ? std::vector<std::string>{"1001"} : std::vector<std::string>{})
        << c.hasView << c.mine << c.finished;
    EXPECT_TRUE(head->isCollideHead);
  }
  // Disarmed after a bang: the next contact sends nothing.
  raceCar.viewIsMine = true;
  raceCar.isFinish = false;
  raceCar.hasNetworkView = true;
  raceCar.viewID = 1001;
  head->isCanBang = true;
  head->RaceHit(true, 0, level->gameObject, &raceCar);
  head->RaceHit(true, 0, level->gameObject, &raceCar);
  EXPECT_EQ(bangs.size(), 1u);
}

TEST_F(RaceFixture, StuckOnTheRoofBangsOnlyFromThisDevice) {
  for (bool mine : {false, true}) {
    raceCar.viewIsMine = mine;
    head->topDown = true;
    head->topDownTimer = 0;
    bangs.clear();
    for (int i = 0; i < 155; ++i) head->StuckStep(0.02f, 0.5f, &raceCar);  // a little over 3 s
    EXPECT_EQ(bangs.size(), mine ? 1u : 0u) << mine;
    EXPECT_FALSE(head->isCanBang);
  }
  // Re-armed 3 s after the timeout.
  Engine::RunSeconds(3.1);
  EXPECT_TRUE(head->isCanBang);
}

TEST_F(RunFixture, CollisionSpheresLeaveTheCarAndOnlyTheNewestPairStays) {
  auto makeCar = [](float x) {
    GameObject* car = GameObject::Create("Car");
    car->transform->SetPosition(Vector3{x, 0, 0});
    auto* cc = car->AddComponent<CollisionController>();
    for (int i = 0; i < 2; ++i) {
      GameObject* point = GameObject::Create(i == 0 ? "P1" : "P2", car->transform);
      point->transform->SetLocalPosition(Vector3{0, 1, i == 0 ? 2.0f : -2.0f});
      GameObject* sphere = GameObject::Create(i == 0 ? "Sphere1" : "Sphere2", car->transform);
      sphere->AddComponent<sphereContr>();
      sphere->AddComponent<Renderer>();
      (i == 0 ? cc->s1 : cc->s2) = sphere;
      (i == 0 ? cc->p1 : cc->p2) = point->transform;
    }
    return cc;
  };
  CollisionController* first = makeCar(0);
  Engine::StepFrames(2);
  ASSERT_TRUE(first->s1);
  EXPECT_EQ(first->s1->transform->Parent(), nullptr);
  EXPECT_FALSE(first->s1->GetComponent<Renderer>()->Enabled());

  first->transform->SetPosition(Vector3{10, 0, 0});
  Engine::StepFrames(1);
  EXPECT_EQ(first->s1->transform->Position(), (Vector3{10, 1, 2}));
  EXPECT_EQ(first->s2->transform->Position(), (Vector3{10, 1, -2}));

  Object::Destroy(first->gameObject);  // a respawn: the old car goes, its spheres stay
  Ref<GameObject> oldSphere = first->s1;
  CollisionController* second = makeCar(50);
  Engine::StepFrames(2);
  EXPECT_FALSE(oldSphere);
  EXPECT_EQ(Object::FindObjectsOfType<sphereContr>(true).size(), 2u);
  EXPECT_TRUE(second->s1);
}

}  // namespace
