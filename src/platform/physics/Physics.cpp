/*
 * Static calls that forward settings, ray casts and manual steps to the current physics world. The
 * world finds hits in terms of colliders and bodies, and Complete then adds the game object and
 * transform. Ray casts first flush the scene's queued collider binds, so a query can change the
 * world before reading it.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Even a plain getter such as Gravity() creates the scene if there is none, and with it hooks the
// stepper into the engine.
PhysicsWorld& TheWorld() {
  PhysicsScene::Current();  // the scene joins the frame loop with the world
  return PhysicsWorld::Current();
}

// The scene side of a hit, from its collider.
void Complete(RaycastHit& hit) {
  if (!hit.collider) return;
  hit.gameObject = hit.collider->gameObject;
  // A body's transform wins over the collider's: a hit on a child collider of a car gives the
  // child as gameObject but the car body's transform.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform : hit.collider->transform;
}

}  // namespace

Vector3 Physics::Gravity() { return TheWorld().Gravity(); }
void Physics::SetGravity(Vector3 g) { TheWorld().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { TheWorld().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return TheWorld().GetIgnoreLayerCollision(a, b); }
bool Physics::QueriesHitTriggers() { return TheWorld().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { TheWorld().queriesHitTriggers = value; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return RaycastIgnoring(nullptr, origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  // The extra hit argument selects the overload above, so this does not call itself.
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::RaycastIgnoring(const Rigidbody* ignore, Vector3 origin, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld& world = TheWorld();
  PhysicsScene::Current().FlushBinds();  // colliders made this frame are already there
  // On a miss Complete is skipped, so callers should read hit only after true.
  if (!world.Raycast(origin, direction, hit, maxDistance, layerMask, q, ignore)) return false;
  Complete(hit);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  PhysicsWorld& world = TheWorld();
  PhysicsScene::Current().FlushBinds();
  auto hits = world.RaycastAll(origin, direction, maxDistance, layerMask, q);
  for (auto& h : hits) Complete(h);
  return hits;
}

// Runs one step of exactly dt, then delivers its contacts; it does not call Interpolate, which the
// frame loop does through AfterSteps.
void Physics::Simulate(float dt) {
  PhysicsScene::Current().Step(dt);
  PhysicsScene::Current().Contacts().Dispatch();
}
