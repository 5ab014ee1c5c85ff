/*
 * Watches the car's height each frame and turns a hard landing into one upward impulse. Update
 * gathers the ray distance to the ground and the wheels' contact forces, and Step decides from
 * those two and isCan, which carries over between frames.
 */
#include "run/CarBounce.h"

#include "platform/engine.h"
#include "platform/physics.h"

DUSTLINE_COMPONENT(CarBounce)

void CarBounce::Describe(FieldVisitor& f) {
  f("maxCollisionForce", maxCollisionForce);
  f("forceK", forceK);
  f("maxFall", maxFall);
}

void CarBounce::Start() {
  wheelColliders.clear();
  for (Transform* child : transform->Children())
    if (WheelCollider* wheel = child->gameObject->GetComponent<WheelCollider>()) wheelColliders.emplace_back(wheel);
  tr = transform->Root();
  rb = tr->gameObject->GetComponent<Rigidbody>();
}

void CarBounce::Update() {
  if (!tr) return;
  // Stays -1 when the ray hits nothing within 100, which can't exceed a maxFall of zero or more,
  // so it doesn't arm the bounce.
  float below = -1;
  RaycastHit hit;
  const Vector3 from = tr->Position();
  // The arm starts inside the car: it passes over the car's own colliders and through layer 11.
  if (Physics::RaycastIgnoring(rb.Get(), from, Vector3{0, -1, 0}, hit, 100,
                               PhysicsLayers::DefaultRaycastLayers & ~(1 << 11)))
    below = Vector3::Distance(hit.point, from);
  std::vector<float> forces;
  for (const Ref<WheelCollider>& wheel : wheelColliders) {
    WheelHit contact;
    if (wheel && wheel->GetGroundHit(contact)) forces.push_back(contact.force);
  }
  Step(below, forces);
}

void CarBounce::Step(float groundDistance, const std::vector<float>& contactForces) {
  if (groundDistance > maxFall) isCan = true;
  if (!isCan) return;
  // A later wheel's hard contact stands for the frame.
  float hard = 0;
  for (float force : contactForces)
    if (force > maxCollisionForce || force < -maxCollisionForce) hard = force;
  if (hard <= 0) return;
  // One kick per drop: with the defaults a height of 2.5 arms it and a force of 45000 spends it.
  isCan = false;
  if (rb) rb->AddForce(Vector3{0, 1, 0} * forceK, ForceMode::Impulse);
}
