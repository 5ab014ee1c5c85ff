/*
 * Feeds one wheel of a car to SolveWheel on each physics step. While enabled, the component
 * listens for the world's Act phase; BeforeStep then finds the rigidbody above it, rebuilds the
 * wheel's world frame and packs fields and torques into the solver's input. The result lands in
 * state, which carries the spin from step to step and which rpm, GetGroundHit and GetWorldPose
 * read. A counter shared by the wheels tells them when to recount how many carry the same body.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

DUSTLINE_COMPONENT(WheelCollider)

namespace {
// Raised whenever a wheel comes or goes, so each wheel recounts its body's wheels.
int gWheelGeneration = 0;
}  // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().RemoveListener(this);
}

void WheelCollider::Describe(FieldVisitor& f) {
  f("center", center);
  f("radius", radius);
  f("suspensionDistance", suspensionDistance);
  f("suspensionSpring", suspensionSpring);
  f("mass", mass);
  f("forwardFriction", forwardFriction);
  f("sidewaysFriction", sidewaysFriction);
}

void WheelCollider::OnEnable() {
  PhysicsScene::Current();
  PhysicsWorld::Current().AddListener(this, PhysicsWorld::Phase::Act);
  ++gWheelGeneration;
  // Forces a fresh lookup at the next step, since the wheel may have been moved under another body
  // while it was off.
  body = nullptr;
}

void WheelCollider::OnDisable() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().RemoveListener(this);
  ++gWheelGeneration;
  // Drops spin and ground contact, so a wheel enabled again starts from rest.
  state = WheelState{};
}

void WheelCollider::FindBody() {
  // The raw pointer is used only while bodyRef still yields the same object. A new lookup also
  // sets countedGeneration to -1, which the counter never equals as it climbs from 0, so the
  // recount below must run.
  if (!bodyRef || bodyRef.Get() != body) body = nullptr;
  if (!body) {
    body = GetComponentInParent<Rigidbody>();
    bodyRef = Ref<Rigidbody>(body);
    countedGeneration = -1;
  }
  if (body && countedGeneration != gWheelGeneration) {
    int n = 0;
    // A wheel whose own parent lookup ends at another rigidbody, nested under this one, is not
    // counted.
    for (WheelCollider* w : body->GetComponentsInChildren<WheelCollider>())
      if (w->IsActiveAndEnabled() && w->GetComponentInParent<Rigidbody>() == body) ++n;
    wheelsOnBody = n > 0 ? n : 1;
    countedGeneration = gWheelGeneration;
  }
}

void WheelCollider::BeforeStep(float dt) {
  FindBody();
  if (!body || !body->Body() || !body->IsActiveAndEnabled()) {
    state.grounded = false;
    return;
  }
  // The wheel's pose from the body's physics pose: the drawn transforms may lag behind
  // it when the body is interpolated.
  Transform* bt = body->transform;
  Quaternion invDrawn = Quaternion::Inverse(bt->Rotation().Normalized());
  // Measures the mount against the drawn body, then places that offset on the physics pose.
  // Without rotation, a body drawn at x = 10 with its mount at 11 gives 1; if physics has the body
  // at 10.4, the ray starts at 11.4.
  Vector3 localMount = invDrawn * (transform->TransformPoint(center) - bt->Position());
  Quaternion localRot = invDrawn * transform->Rotation();
  Vector3 bodyPos = body->Position();
  Quaternion bodyRot = body->Rotation();
  Quaternion wheelRot = bodyRot * localRot;

  WheelSolverInput in;
  in.body = body->Body()->Body();
  in.self = body;
  in.mount = bodyPos + bodyRot * localMount;
  in.up = wheelRot * Vector3::Up();
  in.forward = Quaternion::AngleAxis(steerAngle, in.up) * (wheelRot * Vector3::Forward());
  in.radius = radius;
  in.suspensionDistance = suspensionDistance;
  in.spring = suspensionSpring;
  in.mass = mass;
  in.forwardFriction = forwardFriction;
  in.sidewaysFriction = sidewaysFriction;
  in.motorTorque = motorTorque;
  // In the solver's airborne branch a negative brake would speed the wheel up.
  in.brakeTorque = std::max(0.0f, brakeTorque);
  // An even split: 1200 kg on four wheels gives 300 each. FindBody keeps the divisor at 1 or more.
  in.sprungMass = body->mass / static_cast<float>(wheelsOnBody);
  PhysicsWorld& world = PhysicsWorld::Current();
  // The wheel meets what its car's layer meets.
  in.layerMask = static_cast<int>(world.CollisionMask(body->gameObject->layer));
  SolveWheel(world, in, state, dt);
}

float WheelCollider::rpm() const { return state.omega * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!state.grounded) return false;
  hit = WheelHit{};
  hit.point = state.hit.point;
  hit.normal = state.hit.normal;
  hit.forwardDir = state.forwardDir;
  hit.sidewaysDir = state.sidewaysDir;
  hit.force = state.force;
  hit.forwardSlip = state.forwardSlip;
  hit.sidewaysSlip = state.sidewaysSlip;
  hit.collider = state.hit.collider;
  hit.material = state.hit.collider ? state.hit.collider->SharedMaterial() : nullptr;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Vector3 up = transform->Up();
  Vector3 mount = transform->TransformPoint(center);
  // The ray runs from the mount to the ground, so the wheel's centre sits one radius short of its
  // end: distance 0.6 and radius 0.5 give a drop of 0.1. Ground nearer than the radius leaves the
  // wheel at the top of its travel.
  float drop = state.grounded ? std::max(0.0f, state.distance - radius) : suspensionDistance;
  position = mount - up * drop;
  // Steering comes before spin, so the wheel rolls about the steered axle; swapped, the steering
  // axis would tumble with the spin.
  rotation = transform->Rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(state.spinAngle, Vector3::Right());
}
