#include "platform/physics/PhysicsBody.h"

#include "platform/physics/BulletConvert.h"

#include <algorithm>
#include <cmath>

namespace {

// A parked car must fall asleep and stay parked, a slowly climbing one must not.
constexpr float kSleepLinear = 0.08f;
constexpr float kSleepAngular = 0.08f;

// Poses recomputed from transforms each step differ in the last bits; only a real move counts.
bool NearlySame(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-6f;
}

float DragToDamping(float drag) {
  // The engine's drag slows by 1 / (1 + drag dt) per step; Bullet scales by (1 - d)^dt.
  if (!(drag > 0)) return 0;
  return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& w, Kind k, Rigidbody* owner, int layer, bool trigger)
    : world(w), kind(k), isTrigger(trigger) {
  info.id = world.NextId();
  info.layer = layer;
  info.isTrigger = trigger;
  info.body = owner;
  info.moves = owner != nullptr;
  info.dynamic = owner != nullptr && k == Kind::Dynamic;
  compound = std::make_unique<btCompoundShape>(true, 0);
  Rebuild();
}

PhysicsBody::~PhysicsBody() {
  SetInWorld(false);
}

btTransform PhysicsBody::ObjectToBody() const {
  btTransform t = btTransform::getIdentity();
  if (kind != Kind::Static) t.setOrigin(ToBt(centerOfMass));
  return t;
}

void PhysicsBody::Rebuild() {
  const bool wasIn = inWorld;
  // Where the physics has the body now, not where it was last placed by hand.
  if (object) objectPose = object->getWorldTransform() * ObjectToBody().inverse();
  Vector3 v, w;
  if (object && Body()) {
    v = Velocity();
    w = AngularVelocity();
  }
  // Taken out without ending its pairs: the same colliders come back at once.
  if (inWorld) {
    if (btRigidBody* body = Body()) world.Dynamics().removeRigidBody(body);
    else world.Dynamics().removeCollisionObject(object.get());
    inWorld = false;
  }
  // Children sit relative to the body frame, which is the object frame moved to the
  // centre of mass.
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  btTransform toBody = ObjectToBody().inverse();
  info.parts.clear();
  for (auto& s : shapes) {
    compound->addChildShape(toBody * s.local, s.shape.get());
    info.parts.push_back(s.part);
  }
  // A body without colliders still moves; it just touches nothing.
  btCollisionShape* shape = shapes.empty() && kind != Kind::Static ? static_cast<btCollisionShape*>(&emptyShape)
                                                                    : compound.get();
  // One shape placed at the body's own frame goes in bare: a compound around a large
  // mesh or compound makes Bullet walk all its children for every pair, every step.
  single = shapes.size() == 1 && NearlySame(toBody * shapes[0].local, btTransform::getIdentity()) &&
           shapes[0].shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
  if (single) shape = shapes[0].shape.get();
  // The Bullet object itself is made once: joints and pairs hold on to it.
  if (!object) {
    if (kind == Kind::Static) {
      object = std::make_unique<btCollisionObject>();
    } else {
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
      object = std::make_unique<btRigidBody>(ci);
    }
  }
  object->setCollisionShape(shape);
  object->setUserPointer(&info);
  int flags = object->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (kind == Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kind == Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  const PhysicMaterial surface = !shapes.empty() && shapes.front().material ? *shapes.front().material : PhysicMaterial{};
  object->setFriction(surface.dynamicFriction);
  object->setRestitution(surface.bounciness);
  info.frictionCombine = surface.frictionCombine;
  info.bounceCombine = surface.bounceCombine;
  object->setWorldTransform(objectPose * ObjectToBody());
  object->setInterpolationWorldTransform(object->getWorldTransform());
  if (btRigidBody* body = Body()) {
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body->forceActivationState(kind == Kind::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    UpdateMassProps();
    SetConstraints(constraints);
    SetDrag(drag, angularDrag);
    if (kind == Kind::Dynamic) {
      SetVelocity(v);
      SetAngularVelocity(w);
    }
  }
  info.dynamic = info.body != nullptr && kind == Kind::Dynamic;
  SetInWorld(wasIn);
}

void PhysicsBody::UpdateMassProps() {
  btRigidBody* body = Body();
  if (!body) return;
  if (kind != Kind::Dynamic) {
    body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(1, 1, 1);
    if (!shapes.empty()) object->getCollisionShape()->calculateLocalInertia(mass, inertia);
    else inertia *= mass;
    body->setMassProps(mass, inertia);
  }
  body->updateInertiaTensor();
  int flags = body->getFlags();
  if (useGravity) flags &= ~BT_DISABLE_WORLD_GRAVITY;
  else flags |= BT_DISABLE_WORLD_GRAVITY;
  body->setFlags(flags);
  body->setGravity(useGravity && kind == Kind::Dynamic ? ToBt(world.Gravity()) : btVector3(0, 0, 0));
}

void PhysicsBody::AddShape(std::unique_ptr<btCollisionShape> shape, const btTransform& local, PhysicsObject::Part part,
                           const PhysicMaterial* material) {
  shapes.push_back(Shape{std::move(shape), local, part, material});
  Rebuild();
}

void PhysicsBody::RemoveShapesOf(const Collider* collider) {
  auto it = std::remove_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.part.collider == collider; });
  if (it == shapes.end()) return;
  // Pairs of the leaving collider end while it still exists.
  if (inWorld) {
    PhysicsObject gone;
    for (auto i = it; i != shapes.end(); ++i) gone.parts.push_back(i->part);
    world.ForgetObject(&gone);
  }
  shapes.erase(it, shapes.end());
  Rebuild();
}

bool PhysicsBody::HasShapesOf(const Collider* collider) const {
  return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.part.collider == collider; });
}

void PhysicsBody::SetShapePose(const Collider* collider, const btTransform& local) {
  btTransform toBody = ObjectToBody().inverse();
  if (single) {
    // No longer at the body's frame: back into a compound.
    for (auto& sh : shapes)
      if (sh.part.collider == collider && !NearlySame(sh.local, local)) {
        sh.local = local;
        Rebuild();
        return;
      }
    return;
  }
  bool moved = false;
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].part.collider != collider || NearlySame(shapes[i].local, local)) continue;
    shapes[i].local = local;
    compound->updateChildTransform(static_cast<int>(i), toBody * local, true);
    moved = true;
  }
  if (moved && inWorld) world.Dynamics().updateSingleAabb(object.get());
}

void PhysicsBody::SetKind(Kind k) {
  if (k == kind) return;
  kind = k;
  Rebuild();
}

void PhysicsBody::SetLayer(int layer) {
  if (info.layer == layer) return;
  info.layer = layer;
  // Re-adding refreshes the broad phase's pairs under the new layer; pairs the new layer
  // no longer allows end at the next step like any other separation.
  Rebuild();
}

void PhysicsBody::SetInWorld(bool in) {
  if (in == inWorld || !object) return;
  auto& dyn = world.Dynamics();
  if (in) {
    if (shapes.empty() && kind == Kind::Static) return;  // scenery without a shape is nothing
    // Our own pair filter decides every pair, so Bullet's group filter lets all through.
    const int all = btBroadphaseProxy::AllFilter;
    if (btRigidBody* body = Body()) {
      dyn.addRigidBody(body, all, all);
      UpdateMassProps();
    } else {
      dyn.addCollisionObject(object.get(), all, all);
      // Scenery counts as asleep, so Bullet skips it against sleeping bodies: a parked
      // car or a settled crate then costs nothing per step.
      object->forceActivationState(ISLAND_SLEEPING);
    }
    inWorld = true;
  } else {
    world.ForgetObject(&info);
    if (btRigidBody* body = Body()) dyn.removeRigidBody(body);
    else dyn.removeCollisionObject(object.get());
    inWorld = false;
  }
}

void PhysicsBody::SetPose(Vector3 position, Quaternion rotation) {
  objectPose = ToBt(position, rotation);
  btTransform t = objectPose * ObjectToBody();
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  CaptureHeldPose();
  if (inWorld) {
    world.Dynamics().updateSingleAabb(object.get());
    if (kind == Kind::Static) {
      WakeTouching();
      // A trigger carried by a body (a lift's sensor, a car's kinematic sphere) is no
      // scenery: once it moves it stays awake, so Bullet also tests it against the
      // sleeping scenery and the fixed triggers it passes through.
      if (info.moves) object->activate(true);
    } else {
      object->activate(true);
    }
  }
}

void PhysicsBody::WakeTouching() {
  // Moved scenery wakes the sleeping bodies around it, which would not notice otherwise.
  struct Waker : btBroadphaseAabbCallback {
    btCollisionObject* self;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o != self && !o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  waker.self = object.get();
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  btVector3 pad(0.5f, 0.5f, 0.5f);
  world.Dynamics().getBroadphase()->aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsBody::MoveKinematic(Vector3 position, Quaternion rotation) {
  // Bullet derives the kinematic body's velocity from its last pose, so it pushes what
  // it meets on the way.
  objectPose = ToBt(position, rotation);
  object->setWorldTransform(objectPose * ObjectToBody());
  if (inWorld) world.Dynamics().updateSingleAabb(object.get());
}

Vector3 PhysicsBody::Position() const {
  // The body frame sits at the centre of mass; the object's origin is that much back.
  const btTransform& t = object->getWorldTransform();
  if (kind == Kind::Static) return FromBt(t.getOrigin());
  return FromBt(t.getBasis() * -ToBt(centerOfMass) + t.getOrigin());
}

bool PhysicsBody::TakePoseChange() {
  const btTransform& t = object->getWorldTransform();
  if (poseSeen && t == seenPose) return false;
  seenPose = t;
  poseSeen = true;
  return true;
}

Quaternion PhysicsBody::Rotation() const { return FromBt(object->getWorldTransform().getRotation()); }

void PhysicsBody::SetMass(float m) {
  mass = m > 1e-7f ? m : 1e-7f;
  UpdateMassProps();
}

void PhysicsBody::SetCenterOfMass(Vector3 local) {
  // Owners that place it from drawn transforms each step differ in the last bits; each
  // such change would be a teleport that nudges a locked body off its plane.
  if ((local - centerOfMass).SqrMagnitude() < 1e-10f) return;
  Vector3 pos = Position();
  Quaternion rot = Rotation();
  centerOfMass = local;
  btTransform toBody = ObjectToBody().inverse();
  if (single) Rebuild();
  else
    for (size_t i = 0; i < shapes.size(); ++i)
      compound->updateChildTransform(static_cast<int>(i), toBody * shapes[i].local, true);
  // Not a teleport: the locked turn stays the one held, only the frame moved.
  const btMatrix3x3 heldBasis = heldPose.getBasis();
  SetPose(pos, rot);
  heldPose.setBasis(heldBasis);
  UpdateMassProps();
}

Vector3 PhysicsBody::WorldCenterOfMass() const { return FromBt(object->getWorldTransform().getOrigin()); }

Vector3 PhysicsBody::Velocity() const {
  const btRigidBody* b = Body();
  return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void PhysicsBody::SetVelocity(Vector3 v) {
  btRigidBody* b = Body();
  if (!b || kind != Kind::Dynamic) return;
  b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
  if (v.SqrMagnitude() > 0) b->activate(true);
}

Vector3 PhysicsBody::AngularVelocity() const {
  const btRigidBody* b = Body();
  return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void PhysicsBody::SetAngularVelocity(Vector3 w) {
  btRigidBody* b = Body();
  if (!b || kind != Kind::Dynamic) return;
  b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
  if (w.SqrMagnitude() > 0) b->activate(true);
}

Vector3 PhysicsBody::PointVelocity(Vector3 p) const {
  const btRigidBody* b = Body();
  if (!b) return {};
  return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

void PhysicsBody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || kind != Kind::Dynamic) return;
  b->activate(true);
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    case ForceMode::Acceleration: b->applyCentralForce(v * mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(v * mass); break;
  }
}

void PhysicsBody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || kind != Kind::Dynamic) return;
  b->activate(true);
  btVector3 v = ToBt(f);
  btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(v, rel); break;
    case ForceMode::Acceleration: b->applyForce(v * mass, rel); break;
    case ForceMode::Impulse: b->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(v * mass, rel); break;
  }
}

void PhysicsBody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || kind != Kind::Dynamic) return;
  b->activate(true);
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    // Mass-independent torque: scaled by the inertia, so the turn rate is what was asked.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::VelocityChange: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * v); break;
  }
}

void PhysicsBody::SetConstraints(int c) {
  constraints = c;
  btRigidBody* b = Body();
  if (!b) return;
  btVector3 lin((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1);
  btVector3 ang((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1);
  b->setLinearFactor(lin);
  b->setAngularFactor(ang);
  // A newly locked axis stops moving at once.
  b->setLinearVelocity(b->getLinearVelocity() * lin);
  b->setAngularVelocity(b->getAngularVelocity() * ang);
  CaptureHeldPose();
}

void PhysicsBody::HoldLockedAxes() {
  if (!(constraints & FreezeAll) || kind != Kind::Dynamic) return;
  btRigidBody* b = Body();
  if (!b || !b->isActive()) return;
  btTransform t = b->getWorldTransform();
  btVector3 origin = t.getOrigin();
  const btVector3& held = heldPose.getOrigin();
  if (constraints & FreezePositionX) origin.setX(held.x());
  if (constraints & FreezePositionY) origin.setY(held.y());
  if (constraints & FreezePositionZ) origin.setZ(held.z());
  t.setOrigin(origin);
  const int rotation = constraints & (FreezeRotationX | FreezeRotationY | FreezeRotationZ);
  if (rotation == (FreezeRotationX | FreezeRotationY | FreezeRotationZ)) {
    t.setBasis(heldPose.getBasis());
  } else if (rotation != 0 && rotation != FreezeRotationX && rotation != FreezeRotationY &&
             rotation != FreezeRotationZ) {
    // Two axes locked: only the turn about the free world axis since the hold is kept.
    const btVector3 axis = !(rotation & FreezeRotationX) ? btVector3(1, 0, 0)
                           : !(rotation & FreezeRotationY) ? btVector3(0, 1, 0)
                                                            : btVector3(0, 0, 1);
    const btQuaternion delta = t.getRotation() * heldPose.getRotation().inverse();
    const btVector3 along = axis * axis.dot(btVector3(delta.x(), delta.y(), delta.z()));
    btQuaternion twist(along.x(), along.y(), along.z(), delta.w());
    if (twist.length2() < btScalar(1e-12)) twist = btQuaternion::getIdentity();
    else twist.normalize();
    t.setRotation(twist * heldPose.getRotation());
  }
  b->setWorldTransform(t);
  b->setInterpolationWorldTransform(t);
}

void PhysicsBody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (btRigidBody* b = Body()) b->setDamping(DragToDamping(linear), DragToDamping(angular));
}

void PhysicsBody::SetUseGravity(bool use) {
  useGravity = use;
  UpdateMassProps();
  if (use) WakeUp();
}

void PhysicsBody::Sleep() {
  if (btRigidBody* b = Body(); b && kind == Kind::Dynamic) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsBody::WakeUp() {
  if (object && kind == Kind::Dynamic) object->activate(true);
}

bool PhysicsBody::IsSleeping() const {
  return object && kind == Kind::Dynamic && object->getActivationState() == ISLAND_SLEEPING;
}
