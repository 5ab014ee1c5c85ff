/*
 * Ties a collider to the physics world in one of two ways: as a shape on the body of an active
 * Rigidbody found through its parents, or, for scenery and triggers, as a static body of its own.
 * Enabling only queues the work; Bind later builds the shape and sets owner, and a null owner
 * means unbound. Changes to a bound collider unbind it and queue it again. A collider with its own
 * body also registers a listener that carries the transform's pose over before a step.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicMaterials.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The collider's own step: scenery and triggers follow their transform.
class OwnPoseSync : public PhysicsStepListener {
 public:
  explicit OwnPoseSync(Collider& c) : collider(c) {}
  void BeforeStep(float) override { collider.SyncOwnPose(); }

 private:
  Collider& collider;
};

Vector3 Scaled(Vector3 v, Vector3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

}  // namespace

Collider::Collider() = default;

Collider::~Collider() { Unbind(); }

Rigidbody* Collider::AttachedRigidbody() const { return attached; }

const PhysicMaterial* Collider::SharedMaterial() const {
  // The name is looked up on first use and the result kept; while that result is null, each call
  // looks again.
  if (!resolvedMaterial && !material.empty()) {
    const_cast<Collider*>(this)->resolvedMaterial = PhysicMaterials::Find(material);
  }
  return resolvedMaterial;
}

void Collider::SetTrigger(bool value) {
  if (value == isTrigger) return;
  isTrigger = value;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
  center = value;
  ShapeChanged();
}

void Collider::SetMaterial(const std::string& name) {
  material = name;
  // Without this the material found under the old name would still be returned.
  resolvedMaterial = nullptr;
  ShapeChanged();
}

void Collider::Awake() {
  PhysicsScene::Current();
  if (physicsId == 0) physicsId = PhysicsWorld::Current().NextId();
}

void Collider::OnEnable() {
  if (physicsId == 0) physicsId = PhysicsWorld::Current().NextId();
  PhysicsScene::Current().QueueBind(this);
}

void Collider::OnDisable() { Unbind(); }

void Collider::OnDestroy() { Unbind(); }

void Collider::Describe(FieldVisitor& f) {
  f("isTrigger", isTrigger);
  f("center", center);
  f("material", material);
}

void Collider::ShapeChanged() {
  // Nothing is built yet, and Bind reads the fields when it runs.
  if (!owner) return;
  Unbind();
  if (IsActiveAndEnabled()) PhysicsScene::Current().QueueBind(this);
}

// Gives the collider's pose relative to frame, or in the world when frame is null. Only rotation
// and position are undone, not scale: with an unrotated frame at x 10, a centre at x 12 lands at
// 2.
btTransform Collider::LocalPoseIn(const Transform* frame) const {
  Vector3 pos = transform->TransformPoint(center);
  Quaternion rot = transform->Rotation();
  if (!frame) return ToBt(pos, rot);
  Quaternion inv = Quaternion::Inverse(frame->Rotation().Normalized());
  Vector3 local = inv * (pos - frame->Position());
  return ToBt(local, (inv * rot).Normalized());
}

void Collider::Bind() {
  if (owner) Unbind();
  if (!IsActiveAndEnabled()) return;
  if (physicsId == 0) physicsId = PhysicsWorld::Current().NextId();
  Rigidbody* rb = GetComponentInParent<Rigidbody>();
  // A disabled Rigidbody counts as none, so the collider becomes scenery.
  if (rb && !rb->IsActiveAndEnabled()) rb = nullptr;
  Vector3 scale = transform->LossyScale();
  // Mirrored objects have negative scale, but shape sizes must be positive.
  auto shape = MakeShape({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  if (!shape) {
    Log::Warning("Collider on '{}': no shape could be made; it collides with nothing", Name());
    return;
  }
  const PhysicMaterial* mat = SharedMaterial();
  PhysicsObject::Part part{this, physicsId, gameObject->layer};
  attached = rb;
  // A trigger keeps its own body even under a Rigidbody, and that body then takes the Rigidbody's
  // layer.
  if (rb && !isTrigger) {
    rb->Attach(this);
    PhysicsBody* body = rb->Body();
    if (!body) {
      attached = nullptr;
      return;
    }
    body->AddShape(std::move(shape), LocalPoseIn(rb->transform), part, mat);
    owner = body;
    return;
  }
  // Scenery, or a trigger: its own Bullet object, following the transform each step.
  ownBody = std::make_unique<PhysicsBody>(PhysicsWorld::Current(), PhysicsBody::Kind::Static, rb,
                                          rb ? rb->gameObject->layer : gameObject->layer, isTrigger);
  // The body sits at the transform itself, so the centre offset must be scaled here: 1 up at scale
  // 2 becomes 2.
  btTransform local = btTransform::getIdentity();
  local.setOrigin(ToBt(Scaled(center, scale)));
  ownBody->AddShape(std::move(shape), local, part, mat);
  syncedPosition = transform->Position();
  syncedRotation = transform->Rotation();
  syncedScale = scale;
  syncedLayer = gameObject->layer;
  ownBody->SetPose(syncedPosition, syncedRotation);
  ownBody->SetInWorld(true);
  owner = ownBody.get();
  ownSync = std::make_unique<OwnPoseSync>(*this);
  PhysicsWorld::Current().AddListener(ownSync.get(), PhysicsWorld::Phase::Sync);
}

void Collider::Unbind() {
  if (!owner) return;
  if (ownBody) {
    // The listener is unregistered before it is destroyed, and only if the world still exists at
    // shutdown.
    if (PhysicsWorld::Exists() && ownSync) PhysicsWorld::Current().RemoveListener(ownSync.get());
    ownSync.reset();
    ownBody.reset();  // leaves the world, ending its pairs
  } else {
    owner->RemoveShapesOf(this);
    if (attached) attached->Detach(this);
  }
  owner = nullptr;
  attached = nullptr;
}

void Collider::SyncOwnPose() {
  if (!ownBody) return;
  Vector3 scale = transform->LossyScale();
  // Size is built into the shape and the layer into its part, so setting a new pose would not
  // update either.
  if (!(scale == syncedScale) || gameObject->layer != syncedLayer) {
    // A new size or layer: made again; its contacts start afresh.
    Bind();
    return;
  }
  Vector3 p = transform->Position();
  Quaternion q = transform->Rotation();
  // Exact comparison: a collider that has not moved skips the pose update.
  if (p == syncedPosition && q == syncedRotation) return;
  syncedPosition = p;
  syncedRotation = q;
  ownBody->SetPose(p, q);
}
