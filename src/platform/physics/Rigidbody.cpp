/*
 * Keeps a physics body and the object's transform in agreement around each step. BeforeStep
 * carries outside moves and pending move targets into the body, AfterStep copies the stepped pose
 * back, and between steps DrawInterpolated and ShowPhysicsPose switch the transform between the
 * blended and the physics pose. They share the written pose, the last one this class put into the
 * transform: a transform that differs from it was moved by someone else. Settings live in fields
 * and are forwarded once a body exists; EnsureBody hands the stored values to a new one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

#include <algorithm>

DUSTLINE_ENUM_NAMES(RigidbodyInterpolation, {0, "None"}, {1, "Interpolate"})

DUSTLINE_COMPONENT(Rigidbody)

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().RemoveListener(this);
  if (PhysicsScene::Exists()) PhysicsScene::Current().RemoveBody(this);
  // Parts go back to being scenery (or go with their objects).
  auto parts = colliders;
  for (Collider* c : parts) c->Unbind();
}

void Rigidbody::Describe(FieldVisitor& f) {
  f("mass", mass);
  f("drag", drag);
  f("angularDrag", angularDrag);
  f("useGravity", useGravity);
  f("isKinematic", isKinematic);
  f("constraints", constraints);
  f("interpolation", interpolation);
  f("automaticCenterOfMass", automaticCenterOfMass);
  f("centerOfMass", centerOfMass);
}

void Rigidbody::EnsureBody() {
  if (body) return;
  // The kind is picked from isKinematic at creation; later changes have to go through SetKinematic
  // to reach the body.
  body = std::make_unique<PhysicsBody>(PhysicsWorld::Current(),
                                       isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic, this,
                                       gameObject->layer, false);
  body->SetMass(mass);
  body->SetDrag(drag, angularDrag);
  body->SetUseGravity(useGravity);
  body->SetConstraints(constraints);
  if (!automaticCenterOfMass) body->SetCenterOfMass(centerOfMass);
  // All three poses start equal, so MovedSinceWritten reports nothing and there is no earlier pose
  // to blend from.
  currentPosition = previousPosition = writtenPosition = transform->Position();
  currentRotation = previousRotation = writtenRotation = transform->Rotation();
  body->SetPose(currentPosition, currentRotation);
}

void Rigidbody::Awake() {
  PhysicsScene::Current();  // the world joins the frame loop before the first body
  EnsureBody();
}

void Rigidbody::OnEnable() {
  EnsureBody();
  // Picks up a move made while the component was disabled; does nothing for a body EnsureBody has
  // just created.
  ReadTransform();
  PhysicsWorld::Current().AddListener(this, PhysicsWorld::Phase::Sync);
  PhysicsScene::Current().AddBody(this);
  body->SetInWorld(true);
  // Colliders below that were scenery until now become parts of this body.
  for (Collider* c : GetComponentsInChildren<Collider>(true))
    if (c->GetComponentInParent<Rigidbody>() == this && c->AttachedRigidbody() != this && c->IsActiveAndEnabled())
      PhysicsScene::Current().QueueBind(c);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().RemoveListener(this);
  if (PhysicsScene::Exists()) PhysicsScene::Current().RemoveBody(this);
  // The body is kept, only taken out of the world, so OnEnable can put the same one back.
  if (body) body->SetInWorld(false);
}

void Rigidbody::OnDestroy() {
  OnDisable();
  // Iterates over a copy, so a Detach during Unbind can erase from colliders without breaking the
  // loop.
  auto parts = colliders;
  for (Collider* c : parts) {
    c->Unbind();
    // Parts that outlive this body are queued to be bound again without it.
    if (c->IsActiveAndEnabled() && !c->gameObject->IsDestroyed()) PhysicsScene::Current().QueueBind(c);
  }
  colliders.clear();
}

void Rigidbody::Attach(Collider* c) {
  // A collider may attach before Awake has run, so the body is created on demand.
  EnsureBody();
  if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
  if (IsActiveAndEnabled()) body->SetInWorld(true);
}

void Rigidbody::Detach(Collider* c) { colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end()); }

// --- pose ---

void Rigidbody::ReadTransform() {
  if (!MovedSinceWritten()) return;
  const Vector3 p = transform->Position();
  const Quaternion q = transform->Rotation();
  if (isKinematic) {
    body->MoveKinematic(p, q);
  } else {
    body->SetPose(p, q);
  }
  // Previous is set along with current so that drawing does not sweep across the jump: after a
  // teleport from x = 0 to x = 50 the next blend starts at 50.
  previousPosition = currentPosition = writtenPosition = p;
  previousRotation = currentRotation = writtenRotation = q;
}

bool Rigidbody::MovedSinceWritten() const {
  return !(transform->Position() == writtenPosition && transform->Rotation() == writtenRotation);
}

void Rigidbody::WriteTransform(Vector3 p, Quaternion q) {
  transform->SetPositionAndRotation(p, q);
  // Read back: the transform may round through a parent's frame.
  writtenPosition = transform->Position();
  writtenRotation = transform->Rotation();
}

void Rigidbody::BeforeStep(float) {
  if (!body || !body->InWorld()) return;
  if (gameObject->layer != body->Info().layer) body->SetLayer(gameObject->layer);
  ReadTransform();
  // Runs after ReadTransform, so a pending target wins over a transform moved since the last step.
  // The flag is cleared first, which makes a target last for one step.
  if (hasMoveTarget) {
    hasMoveTarget = false;
    if (isKinematic) body->MoveKinematic(movePosition, moveRotation);
    else body->SetPose(movePosition, moveRotation);
  }
  // Parts moved relative to the body (a child turned or shifted) take their new place.
  for (Collider* c : colliders)
    if (c->transform != transform) body->SetShapePose(c, c->LocalPoseIn(transform));
  // Recorded before the solver changes the velocity, so the incoming speed is still known after
  // the step.
  body->Info().velocityBeforeStep = body->Velocity();
  // The end of the last step becomes the start of the next blend; AfterStep then moves only the
  // current pose on.
  previousPosition = currentPosition;
  previousRotation = currentRotation;
}

void Rigidbody::AfterStep() {
  if (!body || !body->InWorld()) return;
  // Comes before the pose is read, so a correction made here reaches the transform too.
  body->HoldLockedAxes();
  // A body the step left in place (asleep, or at rest) already shows its pose.
  if (!body->TakePoseChange() && writtenPosition == currentPosition && writtenRotation == currentRotation) return;
  currentPosition = body->Position();
  currentRotation = body->Rotation();
  WriteTransform(currentPosition, currentRotation);
}

void Rigidbody::DrawInterpolated(float alpha) {
  if (interpolation != RigidbodyInterpolation::Interpolate || !body || !body->InWorld() || isKinematic) return;
  // Game code moved the object since the physics last wrote it (a car sent back to
  // its checkpoint): the next step takes that pose, so no drawing may undo it.
  if (MovedSinceWritten()) return;
  if (previousPosition == currentPosition && previousRotation == currentRotation) {
    // At rest: the pose itself, written only if something else moved the transform.
    if (!(writtenPosition == currentPosition && writtenRotation == currentRotation))
      WriteTransform(currentPosition, currentRotation);
    return;
  }
  // With previous x = 2, current x = 4 and alpha 0.25 the object is drawn at 2.5. Going through
  // WriteTransform records the blended pose as written, so the next ReadTransform does not mistake
  // it for a move and push it into the body.
  Vector3 p = Vector3::Lerp(previousPosition, currentPosition, alpha);
  Quaternion q = Quaternion::Slerp(previousRotation, currentRotation, alpha);
  WriteTransform(p, q);
}

void Rigidbody::ShowPhysicsPose() {
  if (interpolation != RigidbodyInterpolation::Interpolate || !body || !body->InWorld() || isKinematic) return;
  if (writtenPosition == currentPosition && writtenRotation == currentRotation) return;
  // A moved transform is left alone for ReadTransform to take into the body.
  if (MovedSinceWritten()) return;
  WriteTransform(currentPosition, currentRotation);
}

Vector3 Rigidbody::Position() const { return body ? body->Position() : transform->Position(); }
Quaternion Rigidbody::Rotation() const { return body ? body->Rotation() : transform->Rotation(); }

void Rigidbody::SetPosition(Vector3 p) {
  EnsureBody();
  body->SetPose(p, body->Rotation());
  // Both ends of the blend move, so the object appears at the new place at once instead of gliding
  // there.
  currentPosition = previousPosition = p;
  WriteTransform(p, body->Rotation());
}

void Rigidbody::SetRotation(Quaternion q) {
  EnsureBody();
  body->SetPose(body->Position(), q);
  currentRotation = previousRotation = q;
  WriteTransform(body->Position(), q);
}

void Rigidbody::MovePosition(Vector3 p) {
  EnsureBody();
  // The first call of a pair fills the other half from the body. After MovePosition(p),
  // MoveRotation(q) finds the flag set and keeps p, so both apply in the same step.
  if (!hasMoveTarget) moveRotation = body->Rotation();
  movePosition = p;
  hasMoveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  EnsureBody();
  if (!hasMoveTarget) movePosition = body->Position();
  moveRotation = q;
  hasMoveTarget = true;
}

// --- mass and motion ---

void Rigidbody::SetMass(float value) {
  mass = value;
  if (body) body->SetMass(value);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  centerOfMass = local;
  // Without this, a body created later by EnsureBody would ignore the stored centre.
  automaticCenterOfMass = false;
  if (body) body->SetCenterOfMass(local);
}

Vector3 Rigidbody::WorldCenterOfMass() const { return body ? body->WorldCenterOfMass() : transform->Position(); }
Vector3 Rigidbody::Velocity() const { return body ? body->Velocity() : Vector3{}; }
void Rigidbody::SetVelocity(Vector3 v) {
  // Without a body the velocity is dropped, not stored as mass or drag would be; forces and
  // torques behave the same way.
  if (body) body->SetVelocity(v);
}
Vector3 Rigidbody::AngularVelocity() const { return body ? body->AngularVelocity() : Vector3{}; }
void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (body) body->SetAngularVelocity(w);
}
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const { return body ? body->PointVelocity(p) : Vector3{}; }

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (body) body->AddForce(f, mode);
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
  // Turns the force from the body's frame into the world's, using the physics rotation and not the
  // drawn one.
  if (body) body->AddForce(body->Rotation() * f, mode);
}
void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  if (body) body->AddForceAtPosition(f, p, mode);
}
void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (body) body->AddTorque(t, mode);
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
  if (body) body->AddTorque(body->Rotation() * t, mode);
}

void Rigidbody::SetKinematic(bool value) {
  if (value == isKinematic) return;
  isKinematic = value;
  if (!body) return;
  body->SetKind(value ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic);
  // The flag in Info() has to change together with the kind, or the two would disagree.
  body->Info().dynamic = !value;
  // A body that was asleep while kinematic would otherwise stay where it is after becoming
  // dynamic.
  if (!value) body->WakeUp();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  if (body) body->SetUseGravity(value);
}

void Rigidbody::SetConstraints(int value) {
  constraints = value;
  if (body) body->SetConstraints(value);
}

void Rigidbody::SetDrag(float value) {
  drag = value;
  // The body takes both drags in one call, so each setter passes the other's stored value along.
  if (body) body->SetDrag(drag, angularDrag);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = value;
  if (body) body->SetDrag(drag, angularDrag);
}

void Rigidbody::Sleep() {
  if (body) body->Sleep();
}
void Rigidbody::WakeUp() {
  if (body) body->WakeUp();
}
bool Rigidbody::IsSleeping() const { return body && body->IsSleeping(); }
