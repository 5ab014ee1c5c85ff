#include "platform/physics/PhysicsScene.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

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

void PhysicsScene::Interpolate(float alpha) {
  for (Rigidbody* b : bodies) b->DrawInterpolated(alpha);
}
