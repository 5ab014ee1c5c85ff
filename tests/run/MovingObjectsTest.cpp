// The level's moving objects and props on Bullet: which cars the zones take,
// bodies put back on respawn, the lift, jump pad, platform, crates and
// pickups, pumpkins, the head-hit ignore rule and the small props.

#include "RunFixture.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/CheckPoint.h"
#include "run/CollisionController.h"
#include "run/DestController.h"
#include "run/Dynamic_Jump.h"
#include "run/Dynamic_Platform.h"
#include "run/DynamicObj.h"
#include "run/Dynamic_Bridge.h"
#include "run/Elevator.h"
#include "run/FuelController.h"
#include "run/KeyObj.h"
#include "run/MoneyObj.h"
#include "run/FlagCarController.h"
#include "run/GenarationLevel.h"
#include "run/HeadController.h"
#include "run/PumpkinController.h"
#include "run/QualifyingCar.h"
#include "run/StepInterpolation.h"
#include "run/TrickDetect.h"
#include "run/gravityRotation.h"

namespace {

// A box body on the scene floor at x.
Rigidbody* Box(const char* name, Vector3 at, bool kinematic, Vector3 size = Vector3{2, 0.5f, 2}) {
  GameObject* go = GameObject::Create(name);
  go->transform->SetPosition(at);
  go->AddComponent<BoxCollider>()->size = size;
  auto* body = go->AddComponent<Rigidbody>();
  // The jump pad test counts on this mass when it works out the launch speed.
  body->SetMass(100);
  body->SetKinematic(kinematic);
  return body;
}

// A stand-in car body: tagged, named, smoothed, with a box collider.
GameObject* CarBody(const char* name, Vector3 at, bool smoother = true) {
  Rigidbody* body = Box(name, at, false, Vector3{2, 1, 1});
  body->gameObject->tag = "Player";
  // Entry zones look for this component as well as the name and the tag. Without it the body
  // passes as a car only on exit.
  if (smoother) body->gameObject->AddComponent<StepInterpolation>();
  return body->gameObject;
}

struct PropsTest : RunFixture {};

TEST_F(PropsTest, QualifyingCars) {
  struct Case {
    const char* name;
    const char* tag;
    bool smoother;
    bool entry, exit;
  };
  // Name and tag must both fit in either direction. The smoother is required on entry only, as the
  // last row shows, so a car that has lost it can still be let go by a zone it is leaving.
  const Case cases[] = {
      {"MiJCar", "Player", true, true, true},   {"Car", "Player", true, false, false},
      {"Sphere1", "Player", true, false, false}, {"MiJCar", "Untagged", true, false, false},
      {"MiJCar", "Player", false, false, true},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    go->tag = c.tag;
    if (c.smoother) go->AddComponent<StepInterpolation>();
    EXPECT_EQ(QualifyingCar::Is(go), c.entry) << c.name << c.tag << c.smoother;
    EXPECT_EQ(QualifyingCar::Is(go, false), c.exit) << c.name << c.tag << c.smoother;
  }
}

TEST_F(PropsTest, BodiesGoBackToTheirStartOnEveryRespawn) {
  Box("Floor", Vector3{0, -1, 0}, true, Vector3{200, 1, 20});
  Rigidbody* crate = Box("Crate", Vector3{18, 1, 0}, false, Vector3{1, 1, 1});
  Rigidbody* lift = Box("Lift", Vector3{40, 0, 0}, true);
  auto* burst = crate->gameObject->AddComponent<DestController>();
  auto* mesh = crate->gameObject->AddComponent<Renderer>();
  burst->mr = mesh;
  burst->mc = crate->gameObject->GetComponent<BoxCollider>();
  Rigidbody* gone = Box("Gone", Vector3{60, 1, 0}, false);
  // The bodies must all exist before this call, which records them: the floor, the crate, the lift
  // and Gone. Kinematic bodies are recorded too, hence four.
  level->SetDynamic();
  ASSERT_EQ(level->dos.size(), 4u);

  crate->SetVelocity(Vector3{20, 5, 0});
  crate->SetAngularVelocity(Vector3{0, 0, 9});
  burst->Burst();
  // Destroyed after it was recorded, so each reset below has to cope with an entry whose body no
  // longer exists.
  Object::Destroy(gone->gameObject);
  Engine::RunSeconds(0.5);
  // At a speed of 20 the crate gets from 18 to about 28 in half a second. This makes sure it
  // really moved, or finding it at 18 later would prove nothing.
  ASSERT_GT(crate->Position().x, 20);
  // Repeated because a reset that changes the kinematic flag and restores it wrongly may show its
  // error only on a later call. Each call also adds one to countCrash, which gives the 3 checked
  // below.
  for (int respawn = 0; respawn < 3; ++respawn) level->ResetDynamic();
  EXPECT_NEAR(crate->Position().x, 18, 1e-4);
  EXPECT_NEAR(crate->Velocity().Magnitude(), 0, 1e-4);
  EXPECT_NEAR(crate->AngularVelocity().Magnitude(), 0, 1e-4);
  EXPECT_TRUE(lift->isKinematic);  // still kinematic after three respawns
  EXPECT_FALSE(crate->isKinematic);
  EXPECT_TRUE(mesh->Enabled());  // the burst crate is drawn and solid again
  EXPECT_TRUE(burst->mc->Enabled());
  EXPECT_EQ(level->countCrash, 3);
}

TEST_F(PropsTest, NothingIsPutBackOnAnOlderGeneratedLevel) {
  Box("Crate", Vector3{18, 1, 0}, false);
  auto* gen = GameObject::Create("Generator")->AddComponent<GenarationLevel>();
  Engine::StepFrames(1);
  ASSERT_TRUE(GenarationLevel::instance);
  // Drops whatever was recorded earlier, so an empty list afterwards means that SetDynamic itself
  // recorded nothing, although the crate is there to be found.
  level->dos.clear();
  level->SetDynamic();
  EXPECT_TRUE(level->dos.empty());
  (void)gen;
}

// The lift is 0.5 thick and centred at y 0, so its top is at 0.25. The car is 1 high and starts
// centred at 0.8, which leaves a gap of 0.05 to fall before it rests at about 0.75. The tests call
// Enter themselves, so the ride begins at a known moment.
struct LiftTest : RunFixture {
  Elevator* lift = nullptr;
  GameObject* car = nullptr;
  GameObject *border = nullptr, *borderRight = nullptr;
  void SetUp() override {
    RunFixture::SetUp();
    Rigidbody* body = Box("Lift", Vector3{0, 0, 0}, true, Vector3{6, 0.5f, 4});
    border = GameObject::Create("Border", body->transform);
    borderRight = GameObject::Create("BorderRight", body->transform);
    border->SetActive(false);
    borderRight->SetActive(false);
    lift = body->gameObject->AddComponent<Elevator>();
    lift->time = 3;
    lift->posY_Finish = 6;
    lift->border = border;
    lift->borderRight = borderRight;
    car = CarBody("MiJCar", Vector3{0, 0.8f, 0});
    car->AddComponent<VehicleController>();
    Engine::RunSeconds(0.5);  // the car settles on the lift
  }
};

TEST_F(LiftTest, BoxesTheCarInAndRaisesItByContact) {
  lift->Enter(car);
  lift->Enter(car);  // a second entry does not ride again
  EXPECT_TRUE(border->ActiveSelf());
  EXPECT_TRUE(borderRight->ActiveSelf());
  Engine::RunSeconds(0.9);
  EXPECT_NEAR(lift->transform->Position().y, 0, 1e-3);  // the ride starts 1 s after the entry
  // Together with the 0.9 s above this makes 4.3 s since the entry, past the 1 s wait and the 3 s
  // ride, so the lift must have arrived.
  Engine::RunSeconds(3.4);
  EXPECT_NEAR(lift->transform->Position().y, 6, 1e-2);
  // A car resting on the raised lift has its centre near 6 + 0.25 + 0.5 = 6.75. The car is not
  // made a child of the lift, so a height above 6.3 means it was pushed up and did not slip
  // through or fall off.
  EXPECT_GT(car->transform->Position().y, 6.3f);  // carried up by contact
  EXPECT_FALSE(borderRight->ActiveSelf());
  EXPECT_EQ(lift->rides, 1);

  lift->Restart();
  Engine::RunSeconds(0.2);
  EXPECT_NEAR(lift->transform->Position().y, 0, 1e-2);
  EXPECT_FALSE(border->ActiveSelf());
  // This flag has to be cleared, since while it is set a further entry is ignored and the lift
  // would not ride for the next car.
  EXPECT_FALSE(lift->isTriggerEnter);
}

TEST_F(LiftTest, HalfWayRestartAndTwoLiftsTwoTweens) {
  Rigidbody* other = Box("Lift2", Vector3{30, 0, 0}, true);
  auto* second = other->gameObject->AddComponent<Elevator>();
  second->posY_Finish = 4;
  LogCapture log;
  Rigidbody* flat = Box("Flat", Vector3{60, 0, 0}, true);
  flat->gameObject->AddComponent<Elevator>()->posY_Finish = 0;
  // The check for a lift with nowhere to go runs with the first frame. Flat stands at height 0 and
  // has 0 as its finish, so it is the one reported.
  Engine::StepFrames(1);
  EXPECT_TRUE(log.Contains("never rides", LogLevel::Error));
  // Two lifts sharing a tween name could not be told apart by it, so each needs its own.
  EXPECT_NE(lift->TweenName(), second->TweenName());

  lift->Enter(car);
  // 1 s of waiting and 1.5 s of the 3 s ride put the lift about half way to 6. The bounds of 1 and
  // 5 leave room for the ride not being at an even speed.
  Engine::RunSeconds(2.5);
  const float half = lift->transform->Position().y;
  ASSERT_GT(half, 1);
  ASSERT_LT(half, 5);
  lift->Restart();
  EXPECT_TRUE(log.Contains("Restart Elevator"));
  // A ride still running after the restart would keep the lift off its start height, so this also
  // shows that the tween was stopped half way.
  Engine::RunSeconds(0.15);
  EXPECT_NEAR(lift->transform->Position().y, 0, 1e-2);
}

TEST_F(PropsTest, JumpPadLaunchesEveryEntry) {
  GameObject* car = CarBody("MiJCar", Vector3{0, 5, 0});
  auto* pad = GameObject::Create("JumpPad")->AddComponent<Dynamic_Jump>();
  pad->force = 1000;
  Collider* collider = car->GetComponent<BoxCollider>();
  pad->OnTriggerEnter(*collider);
  Rigidbody* body = car->GetComponent<Rigidbody>();
  const float vy = body->Velocity().y;
  EXPECT_NEAR(vy, 10, 1e-3);  // 1000 over a mass of 100
  // The pad keeps no "already used" state: a second entry without an exit adds another 10. No
  // frame runs between the calls, so gravity takes nothing off and the sum is 20.
  pad->OnTriggerEnter(*collider);
  EXPECT_NEAR(body->Velocity().y, 20, 1e-3);
  EXPECT_TRUE(car->GetComponent<StepInterpolation>()->Enabled());
}

TEST_F(PropsTest, PlatformCarriesTheCarAndLetsItGo) {
  GameObject* car = CarBody("MiJCar", Vector3{0, 1, 0});
  GameObject* platform = GameObject::Create("Platform");
  auto* move = platform->AddComponent<Dynamic_Platform>();
  move->speed = 2;
  move->pos_Finish = Vector3{0, 1, 0};
  Collider* collider = car->GetComponent<BoxCollider>();
  move->OnTriggerEnter(*collider);
  EXPECT_EQ(car->transform->Parent(), platform->transform);
  // At speed 2 the way from height 0 to 1 takes half a second. The other half shows that the
  // platform does not overshoot or turn back.
  Engine::RunSeconds(1);
  EXPECT_NEAR(platform->transform->Position().y, 1, 1e-4);  // at its target, it stays
  LogCapture log;
  // The car is still recognised by its own body while the platform is its parent.
  move->OnTriggerExit(*collider);
  EXPECT_EQ(car->transform->Parent(), nullptr);
  EXPECT_TRUE(log.Contains("StepInterpolation true", LogLevel::Error));
}

TEST_F(PropsTest, CratesAndPickupsCreditOnce) {
  PlaceCar(0);
  auto* tricks = GameObject::Create("Tricks")->AddComponent<TrickDetect>();
  Engine::StepFrames(1);
  // Has to come before trick_Money and trick_Crates are read below.
  tricks->InitTricks();
  struct Case {
    int money;
    bool isCrate;
    float moneyAdded, cratesAdded;
  };
  // The first case has no money and is not marked as a crate, so it credits nothing. The second
  // adds 5 money and one crate, once, although Burst is called twice.
  for (const Case c : {Case{0, false, 0, 0}, Case{5, true, 5, 1}}) {
    auto* crate = GameObject::Create("Crate")->AddComponent<DestController>();
    crate->money = c.money;
    crate->isCrate = c.isCrate;
    // The counters run on from one case to the next, so only the difference is compared.
    const float money = tricks->trick_Money->statTemp, crates = tricks->trick_Crates->statTemp;
    crate->Burst();
    crate->Burst();  // a second car collider in the same step
    EXPECT_EQ(tricks->trick_Money->statTemp - money, c.moneyAdded);
    EXPECT_EQ(tricks->trick_Crates->statTemp - crates, c.cratesAdded);
  }
  auto* pickup = GameObject::Create("Pickup")->AddComponent<DestController>();
  pickup->isTrigger = true;
  pickup->isDestroy = true;
  pickup->money = 20;
  pickup->timerDestroy = 1;
  const float money = tricks->trick_Money->statTemp;
  pickup->Pickup();
  pickup->Pickup();
  EXPECT_EQ(tricks->trick_Money->statTemp - money, 20);
  // A Ref turns false once its object is destroyed, so it can still be asked after the 1 s timer
  // has run out. The plain pointer could not.
  Ref<DestController> ref = pickup;
  Engine::RunSeconds(1.1);
  EXPECT_FALSE(ref);
}

TEST_F(PropsTest, PumpkinsCountOnceAndSave) {
  // Starts from a stored count other than zero, which shows that a pumpkin adds to the saved
  // number and does not start again from 1.
  ProgressStore::SetInt("Pumpkins", 49);
  ProgressStore::Save();
  auto* pumpkin = GameObject::Create("Pumpkin")->AddComponent<PumpkinController>();
  GameObject* burst = GameObject::Create("Burst", pumpkin->transform);
  burst->SetActive(false);
  pumpkin->part = burst;
  GameObject* untagged = GameObject::Create("Stone");
  untagged->AddComponent<BoxCollider>();
  // A collider without the Player tag leaves the count alone and must not use the pumpkin up,
  // because the car collects it next.
  pumpkin->OnTriggerEnter(*untagged->GetComponent<BoxCollider>());
  EXPECT_EQ(ProgressStore::GetInt("Pumpkins"), 49);
  GameObject* car = CarBody("MiJCar", Vector3{});
  pumpkin->OnTriggerEnter(*car->GetComponent<BoxCollider>());
  pumpkin->OnTriggerEnter(*car->GetComponent<BoxCollider>());
  EXPECT_EQ(ProgressStore::GetInt("Pumpkins"), 50);
  EXPECT_FALSE(pumpkin->gameObject->ActiveSelf());
  EXPECT_TRUE(burst->ActiveSelf());
  // The pumpkin is switched off when taken, and a child of an inactive object is not active in the
  // scene. The burst therefore has to leave its parent to be seen, and is then removed on its own
  // within about 2 s.
  EXPECT_EQ(burst->transform->Parent(), nullptr);
  Ref<GameObject> part = burst;
  Engine::RunSeconds(2.1);
  EXPECT_FALSE(part);
}

// The car's collision spheres are kinematic bodies, so the bridge's ends see them
// as they move. A sphere swept along a row of level props meets only the bridge
// start: no coin, key, can, pickup, pumpkin, checkpoint, pad or lift takes it for
// the car, and it pushes no loose crate.
TEST_F(PropsTest, CollisionSpheresMeetOnlyTheBridge) {
  Box("Floor", Vector3{0, -1, 0}, true, Vector3{200, 1, 20});
  GameObject* car = Object::Instantiate("MiJCar", Vector3{-20, 1, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(car, nullptr);
  // The argument includes inactive children in the search.
  CollisionController* spheres = car->GetComponentInChildren<CollisionController>(true);
  ASSERT_TRUE(spheres && spheres->s1 && spheres->s2);
  for (const Ref<GameObject>& s : {spheres->s1, spheres->s2}) {
    const Rigidbody* body = s->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << s->name;
    EXPECT_TRUE(body->isKinematic) << s->name;
  }
  Engine::RunSeconds(2);  // the car settles on the floor; its own spheres push it nowhere
  Rigidbody* carBody = car->GetComponent<Rigidbody>();
  EXPECT_LT(carBody->Velocity().Magnitude(), 0.05f);
  const float carX = carBody->Position().x;

  // Each zone is 1 long, 4 high and 4 wide and centred at height 1, so a sphere moving along y 1,
  // z 0 passes through its middle. With 2 between neighbours the zones do not overlap.
  auto trigger = [](const char* name, float x) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetPosition(Vector3{x, 1, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vector3{1, 4, 4};
    box->SetTrigger(true);
    return go;
  };
  auto* coin = trigger("Coin", 4)->AddComponent<MoneyObj>();
  GameObject* key = trigger("Key", 6);
  key->AddComponent<KeyObj>();
  trigger("Fuel", 8)->AddComponent<FuelController>();
  auto* pickup = trigger("Pickup", 10)->AddComponent<DestController>();
  pickup->isTrigger = true;
  auto* pumpkin = trigger("Pumpkin", 12)->AddComponent<PumpkinController>();
  auto* gate = trigger("CheckPoint", 14)->AddComponent<CheckPoint>();
  gate->active = true;
  auto* pad = trigger("JumpPad", 16)->AddComponent<Dynamic_Jump>();
  pad->force = 1000;
  Rigidbody* liftBody = Box("Lift", Vector3{18, 0, 0}, true);
  GameObject* sensor = trigger("Sensor", 18);
  // The lift's own box is solid, so this child is the trigger that could take the sphere for a
  // car. It keeps its place in the world when it gets its parent.
  sensor->transform->SetParent(liftBody->transform, true);
  auto* lift = liftBody->gameObject->AddComponent<Elevator>();
  lift->posY_Finish = 4;
  Rigidbody* crate = Box("Crate", Vector3{21, 0.5f, 0}, false, Vector3{1, 1, 1});
  auto* solid = Box("SolidCrate", Vector3{24, 0.75f, 0}, true, Vector3{1, 1, 1})->gameObject->AddComponent<DestController>();
  trigger("BridgeStart", 28)->AddComponent<Dynamic_Bridge>()->isStart = true;
  // A low level, so that a can taken by mistake would show as a rise. The check below allows less
  // than 3, as fuel may be used up meanwhile.
  car->GetComponent<VehicleRules>()->fuel = 3;
  Engine::RunSeconds(1);  // the crate settles
  // Read only after settling. The crate starts with its underside at 0 while the floor's top is at
  // -0.5, and that fall would otherwise count as a push.
  const Vector3 crateAt = crate->Position();
  // These counters are static and keep what earlier tests added, so they are compared with their
  // values from here.
  const int burstsBefore = DestController::bursts, pickupsBefore = DestController::pickups;

  // The first sphere on its own, away from the car, swept along the row at walking pace.
  GameObject* sphere = spheres->s1.Get();
  // Only the controller goes. The sphere stays for the sweep, and its pointer is taken first
  // because s1 is read through the controller.
  Object::Destroy(spheres);
  Engine::StepFrames(1);
  // Steps of 0.05 with a frame after each give about 20 frames inside every 1-long zone, so none
  // is jumped over. The sweep ends at 26, short of the bridge start, which reaches from 27.5 to
  // 28.5.
  for (float x = 0; x <= 26; x += 0.05f) {
    sphere->transform->SetPosition(Vector3{x, 1, 0});
    Engine::StepFrames(1);
  }
  EXPECT_TRUE(coin->isActive);
  EXPECT_TRUE(key->ActiveSelf());
  EXPECT_LE(car->GetComponent<VehicleRules>()->fuel, 3);  // not filled up
  EXPECT_EQ(DestController::pickups, pickupsBefore);
  EXPECT_EQ(DestController::bursts, burstsBefore);
  EXPECT_FALSE(pumpkin->collected);
  EXPECT_TRUE(gate->active);
  EXPECT_EQ(pad->launches, 0);
  EXPECT_FALSE(lift->isTriggerEnter);
  EXPECT_NEAR((crate->Position() - crateAt).Magnitude(), 0, 1e-3);
  EXPECT_FALSE(solid->credited);
  EXPECT_NEAR(carBody->Position().x, carX, 0.01f);
  // Still active after the whole row, so its going off in the next loop can only be the bridge's
  // doing.
  EXPECT_TRUE(sphere->ActiveSelf());
  // Ends as soon as the sphere is switched off, or at 29, beyond the far edge of the bridge start,
  // if that does not happen.
  for (float x = 26; x <= 29 && sphere->ActiveSelf(); x += 0.05f) {
    sphere->transform->SetPosition(Vector3{x, 1, 0});
    Engine::StepFrames(1);
  }
  EXPECT_FALSE(sphere->ActiveSelf());  // the bridge start took it off
}

TEST_F(PropsTest, HeadHitsOnGatesAndLiftsAreNoCrashButABlocksGroundIs) {
  GameObject* gate = GameObject::Create("Gate");
  gate->AddComponent<CheckPoint>();
  GameObject* post = GameObject::Create("Post", gate->transform);
  GameObject* lift = GameObject::Create("Lift");
  lift->AddComponent<Elevator>();
  GameObject* wall = GameObject::Create("Border", lift->transform);
  GameObject* block = GameObject::Create("Block");
  GameObject* ground = GameObject::Create("Ground", block->transform);
  // The checkpoint here is a sibling of Ground, not a parent. A hit is ignored when the object or
  // something above it is a gate or a lift. Searching the whole block instead would wrongly excuse
  // a crash on its ground.
  GameObject::Create("CheckPoint", block->transform)->AddComponent<CheckPoint>();
  EXPECT_TRUE(HeadController::IsIgnoredHit(0, post));
  EXPECT_TRUE(HeadController::IsIgnoredHit(0, wall));
  EXPECT_FALSE(HeadController::IsIgnoredHit(0, ground));
}

TEST_F(PropsTest, SmallProps) {
  // A fixed seed makes the random spin the same on each run. The three axes have different upper
  // limits: 0.5, 0.3 and 0.65.
  Random::InitState(11);
  auto* spin = GameObject::Create("Rock")->AddComponent<gravityRotation>();
  Engine::StepFrames(1);
  EXPECT_GE(spin->x, 0.01f);
  EXPECT_LE(spin->x, 0.5f);
  EXPECT_GE(spin->y, 0.01f);
  EXPECT_LE(spin->y, 0.3f);
  EXPECT_GE(spin->z, 0.01f);
  EXPECT_LE(spin->z, 0.65f);

  GameObject* car = GameObject::Create("MiJCar");
  GameObject* flag = GameObject::Create("Flag", car->transform);
  flag->AddComponent<FlagCarController>();
  // The flag leaves the car as soon as the component is added, with no frame in between.
  // Destroying the car therefore no longer takes the flag along as a child, and the flag has to
  // remove itself once its car is gone.
  EXPECT_EQ(flag->transform->Parent(), nullptr);
  Ref<GameObject> flagRef = flag;
  Object::Destroy(car);
  Engine::StepFrames(2);
  EXPECT_FALSE(flagRef);
}

}  // namespace
