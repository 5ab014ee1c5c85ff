#pragma once
// The base of every collider: the solid or sensing shape of an object. A collider
// joins the nearest Rigidbody above it (or on its own object) as a part of that body;
// without one it is fixed scenery. A trigger senses overlaps and stops nothing.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <string>

class PhysicsBody;
class btCollisionShape;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // --- designer fields ---
  bool isTrigger = false;
  Vector3 center;            // offset of the shape in the object's frame
  std::string material;      // a name in the physic materials table; "" for the default

  // --- state ---
  // The body this collider is a part of; nullptr for scenery and before the first step.
  Rigidbody* AttachedRigidbody() const;
  const PhysicMaterial* SharedMaterial() const;
  void SetTrigger(bool value);
  void SetCenter(Vector3 value);
  void SetMaterial(const std::string& name);
  // The order this collider was made in; sorts contacts the same way every run.
  uint32_t PhysicsId() const { return physicsId; }

  // --- engine ---
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // --- physics layer ---
  // Joins (or rejoins) a body or becomes scenery; called by the world before a step.
  void Bind();
  void Unbind();
  bool IsBound() const { return owner != nullptr; }
  // Follows the transform when this collider owns its Bullet object.
  void SyncOwnPose();
  // Pose of the shape relative to `frame`'s object, scale applied to the shape itself.
  btTransform LocalPoseIn(const Transform* frame) const;
  PhysicsBody* Owner() const { return owner; }

 protected:
  // The Bullet shape for the collider's size at world scale `scale`.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
  // A designer field changed the shape: rebuild it where it is.
  void ShapeChanged();

 private:
  uint32_t physicsId = 0;
  PhysicsBody* owner = nullptr;             // the body holding this collider's shape
  std::unique_ptr<PhysicsBody> ownBody;     // scenery and triggers own their Bullet object
  std::unique_ptr<PhysicsStepListener> ownSync;
  Rigidbody* attached = nullptr;
  const PhysicMaterial* resolvedMaterial = nullptr;
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  Vector3 syncedScale;
  int syncedLayer = -1;
};
