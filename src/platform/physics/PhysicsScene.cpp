#include "platform/physics/PhysicsScene.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StepHooks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PIDOrientationController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TrackProfileCollider.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>

// Every physics component a content file may name. Each type also registers itself in
// its own file, but a static library drops files no code calls into; this file is
// linked with every use of the physics, so scenes can name any of them.
DUSTLINE_COMPONENT(BoxCollider)
DUSTLINE_COMPONENT(SphereCollider)
DUSTLINE_COMPONENT(CapsuleCollider)
DUSTLINE_COMPONENT(MeshCollider)
DUSTLINE_COMPONENT(TrackProfileCollider)
DUSTLINE_COMPONENT(Rigidbody)
DUSTLINE_COMPONENT(WheelCollider)
DUSTLINE_COMPONENT(FixedJoint)
DUSTLINE_COMPONENT(HingeJoint)
DUSTLINE_COMPONENT(PIDOrientationController)

namespace {

std::unique_ptr<PhysicsScene>& Slot() {
  static std::unique_ptr<PhysicsScene> scene;
  return scene;
}

// The physics world's place in the engine's frame loop.
class SceneStepper : public PhysicsStepper {
 public:
  void Step(float dt) override {
    if (PhysicsScene::Exists()) PhysicsScene::Current().Step(dt);
  }
  void DispatchContacts() override {
    if (PhysicsScene::Exists()) PhysicsScene::Current().Contacts().Dispatch();
  }
  void AfterSteps(float alpha) override {
    if (PhysicsScene::Exists()) PhysicsScene::Current().Interpolate(alpha);
  }
  void OnEngineShutdown() override { PhysicsScene::Reset(); }
};

SceneStepper& TheStepper() {
  static SceneStepper stepper;
  return stepper;
}

[[maybe_unused]] const bool physicsPosesBeforeSteps = [] {
  StepHooks::AddBeforeStep([] {
    if (PhysicsScene::Exists()) PhysicsScene::Current().ShowPhysicsPoses();
  });
  return true;
}();

}  // namespace

PhysicsScene::PhysicsScene() : contacts(std::make_unique<ContactDispatcher>(PhysicsWorld::Current())) {
  PhysicsWorld::Current().onPairBroken = [this](const ContactPair& p) { contacts->PairBroken(p); };
}

PhysicsScene::~PhysicsScene() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().onPairBroken = nullptr;
}

PhysicsScene& PhysicsScene::Current() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<PhysicsScene>();
    // Joins the frame loop with the first physics object of a world.
    if (Engine::GetPhysicsStepper() != &TheStepper()) Engine::SetPhysicsStepper(&TheStepper());
  }
  return *slot;
}

bool PhysicsScene::Exists() { return Slot() != nullptr; }

void PhysicsScene::Reset() {
  Slot().reset();
  PhysicsWorld::Reset();
}

void PhysicsScene::QueueBind(Collider* collider) {
  Ref<Collider> ref(collider);
  if (std::find(pendingBinds.begin(), pendingBinds.end(), ref) == pendingBinds.end()) pendingBinds.push_back(ref);
}

void PhysicsScene::FlushBinds() {
  // Binding may queue more (a body appearing re-binds its colliders); loop until none.
  while (!pendingBinds.empty()) {
    auto list = std::move(pendingBinds);
    pendingBinds.clear();
    for (auto& ref : list)
      if (Collider* c = ref.Get(); c && c->IsActiveAndEnabled()) c->Bind();
  }
}

void PhysicsScene::AddBody(Rigidbody* body) {
  if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
}

void PhysicsScene::RemoveBody(Rigidbody* body) { bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end()); }

void PhysicsScene::Step(float dt) {
  FlushBinds();
  PhysicsWorld::Current().Step(dt);
}

void PhysicsScene::ShowPhysicsPoses() {
  for (Rigidbody* b : bodies) b->ShowPhysicsPose();
}

void PhysicsScene::Interpolate(float alpha) {
  for (Rigidbody* b : bodies) b->DrawInterpolated(alpha);
}
