// The physics components inside the frame loop: contact callbacks come once per
// overlap and never to hidden objects, ray casts honour masks and triggers, a removed
// joint lets its body go, and kinematic, gravity and interpolation settings behave.

#include "platform/engine.h"
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every contact callback its object hears, by kind and other object's name.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> heard;
  Vector3 lastRelativeVelocity;
  void OnTriggerEnter(Collider& c) override { heard.push_back("TriggerEnter " + c.Name()); }
  void OnTriggerExit(Collider& c) override { heard.push_back("TriggerExit " + c.Name()); }
  void OnCollisionEnter(const Collision& c) override {
    heard.push_back("CollisionEnter " + c.gameObject->name);
    lastRelativeVelocity = c.relativeVelocity;
  }
  void OnCollisionExit(const Collision& c) override { heard.push_back("CollisionExit " + c.gameObject->name); }
  int Count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }
};

struct Components : ::testing::Test {
  EngineWorld world;
  GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool body, bool trigger = false, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
};

TEST_F(Components, TriggerEnterAndExitComeExactlyOnce) {
  GameObject* zone = Box("Zone", {5, 0, 0}, {2, 2, 2}, false, true);
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  GameObject* mover = Box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* rb = mover->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* moverRec = mover->AddComponent<ContactRecorder>();
  Engine::StepFrames(1);
  rb->SetVelocity({4, 0, 0});
  Engine::RunSeconds(4);
  EXPECT_EQ(zoneRec->heard, (std::vector<std::string>{"TriggerEnter Mover", "TriggerExit Mover"}));
  EXPECT_EQ(moverRec->heard, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
}

TEST_F(Components, AHiddenObjectHearsNothingMoreAndItsPartnerHearsTheEnd) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  GameObject* inside = Box("Inside", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  inside->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* insideRec = inside->AddComponent<ContactRecorder>();
  Engine::RunSeconds(0.2);
  ASSERT_EQ(zoneRec->Count("TriggerEnter Inside"), 1);
  inside->SetActive(false);
  Engine::RunSeconds(0.5);
  EXPECT_EQ(zoneRec->Count("TriggerExit Inside"), 1);
  EXPECT_EQ(insideRec->heard, (std::vector<std::string>{"TriggerEnter Zone"}));
  inside->SetActive(true);  // back inside: a new overlap
  Engine::RunSeconds(0.2);
  EXPECT_EQ(zoneRec->Count("TriggerEnter Inside"), 2);
}

TEST_F(Components, CollisionReportsTheOtherSideAndItsSpeed) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  GameObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, true);
  auto* rec = crate->AddComponent<ContactRecorder>();
  Engine::RunSeconds(2);
  ASSERT_EQ(rec->Count("CollisionEnter Floor"), 1);
  EXPECT_GT(rec->lastRelativeVelocity.Magnitude(), 8.0f);  // about sqrt(2 g 4.5)
  EXPECT_NEAR(crate->transform->Position().y, 0.5f, 0.05f);
}

TEST_F(Components, RaycastSkipsMaskedLayersAndTriggersWhenAsked) {
  Box("Sensor", {0, 9, 0}, {2, 1, 2}, false, true);
  Box("OnLayer11", {0, 6, 0}, {2, 1, 2}, false, false, 11);
  GameObject* floor = Box("Floor", {0, 3, 0}, {2, 1, 2}, false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, ~(1 << 11), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_NEAR(hit.distance, 16.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, ~(1 << 11), QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject->name, "Sensor");
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject->name, "OnLayer11");
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 10, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(Components, ARemovedJointFreesItsBody) {
  GameObject* hanging = Box("Hanging", {0, 5, 0}, {1, 1, 1}, true);
  auto* joint = hanging->AddComponent<FixedJoint>();
  Engine::RunSeconds(1);
  EXPECT_NEAR(hanging->transform->Position().y, 5.0f, 0.05f);
  Object::Destroy(joint);
  Engine::RunSeconds(1);
  EXPECT_LT(hanging->transform->Position().y, 1.0f);
}

TEST_F(Components, GravityAndKinematicSwitch) {
  GameObject* a = Box("A", {0, 10, 0}, {1, 1, 1}, true);
  auto* rb = a->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  Engine::RunSeconds(1);
  EXPECT_FLOAT_EQ(a->transform->Position().y, 10.0f);
  rb->SetKinematic(false);
  Physics::SetGravity({0, 9.81f, 0});  // falls up now
  Engine::RunSeconds(1);
  EXPECT_GT(a->transform->Position().y, 13.0f);
}

// Moves its object once, from its frame step, as game code sends a car back.
class Teleporter : public Component {
 public:
  bool armed = false;
  Vector3 to;
  void Update() override {
    if (!armed) return;
    armed = false;
    transform->SetPosition(to);
  }
};

// An interpolated body in motion that game code moves stays moved: a frame that
// takes no physics step draws it, and that drawing must not put it back.
TEST_F(Components, AnInterpolatedBodyInMotionMovedByGameCodeStaysMoved) {
  GameObject* a = Box("A", {0, 100, 0}, {1, 1, 1}, true);
  a->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto* mover = a->AddComponent<Teleporter>();
  Engine::RunSeconds(0.5);  // falling
  // Frames and steps differ in length: moved in each frame of a cycle in turn, it
  // meets a frame without a step after it.
  for (int i = 1; i <= 8; ++i) {
    mover->to = {50.0f * i, 100, 0};
    mover->armed = true;
    Engine::StepFrames(7);
    EXPECT_FLOAT_EQ(a->transform->Position().x, 50.0f * i) << "moved in round " << i;
  }
}

TEST_F(Components, ForceModesGiveTheirChangeOfVelocity) {
  struct Case {
    ForceMode mode;
    float expect;  // velocity after one step, mass 2, value 10, step 0.02
  } cases[] = {{ForceMode::Force, 0.1f}, {ForceMode::Acceleration, 0.2f}, {ForceMode::Impulse, 5.0f},
               {ForceMode::VelocityChange, 10.0f}};
  for (const auto& c : cases) {
    GameObject* go = Box("B", {0, 0, 0}, {1, 1, 1}, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    rb->SetDrag(0);
    Physics::Simulate(0.02f);  // bound and at rest
    rb->AddForce({10, 0, 0}, c.mode);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->Velocity().x, c.expect, 1e-3f) << static_cast<int>(c.mode);
    Object::DestroyImmediate(go);
  }
}

}  // namespace
