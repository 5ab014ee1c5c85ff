#pragma once
// One Bullet collision object with its shapes: the body of a Rigidbody (dynamic or
// kinematic), the fixed object of colliders without a body, or the sensor object of a
// trigger. It knows nothing of scene objects; its owners sync it with their transforms.
//
// Pose convention: the pose given and read here is the owning object's pose; a centre of
// mass offset is handled inside, since Bullet keeps a body's frame at its centre of mass.

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

class PhysicsBody {
 public:
  enum class Kind { Static = 0, Dynamic = 1, Kinematic = 2 };

  PhysicsBody(PhysicsWorld& world, Kind kind, Rigidbody* owner, int layer, bool isTrigger);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  // --- shapes ---
  // Adds a shape at a pose relative to the owning object; part names its collider.
  void AddShape(std::unique_ptr<btCollisionShape> shape, const btTransform& local, PhysicsObject::Part part,
                const PhysicMaterial* material);
  void RemoveShapesOf(const Collider* collider);
  void SetShapePose(const Collider* collider, const btTransform& local);
  bool Empty() const { return shapes.empty(); }
  bool HasShapesOf(const Collider* collider) const;

  // --- kind and presence ---
  Kind GetKind() const { return kind; }
  void SetKind(Kind k);
  void SetLayer(int layer);
  void SetInWorld(bool in);
  bool InWorld() const { return inWorld; }

  // --- pose (the owning object's) ---
  void SetPose(Vector3 position, Quaternion rotation);  // a teleport; velocity is kept
  void MoveKinematic(Vector3 position, Quaternion rotation);
  Vector3 Position() const;
  Quaternion Rotation() const;
  // False when the physics pose is the one the previous call saw (a sleeping or resting
  // body), so the owner can skip writing it back.
  bool TakePoseChange();

  // --- mass ---
  void SetMass(float mass);
  float Mass() const { return mass; }
  void SetCenterOfMass(Vector3 local);
  Vector3 CenterOfMass() const { return centerOfMass; }
  Vector3 WorldCenterOfMass() const;

  // --- motion ---
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  Vector3 PointVelocity(Vector3 worldPoint) const;
  void AddForce(Vector3 f, ForceMode mode);
  void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode);
  void AddTorque(Vector3 t, ForceMode mode);
  void SetConstraints(int constraints);
  int Constraints() const { return constraints; }
  // Puts the locked position and rotation axes back where they were held after a step:
  // Bullet's locks only zero velocities, so position correction lets a body creep off them.
  void HoldLockedAxes();
  void SetDrag(float linear, float angular);
  void SetUseGravity(bool use);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  btCollisionObject* Object() { return object.get(); }
  btRigidBody* Body() { return btRigidBody::upcast(object.get()); }
  const btRigidBody* Body() const { return btRigidBody::upcast(object.get()); }
  PhysicsObject& Info() { return info; }

 private:
  struct Shape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;
    PhysicsObject::Part part;
    const PhysicMaterial* material = nullptr;
  };
  void Rebuild();
  void WakeTouching();
  void UpdateMassProps();
  btTransform ObjectToBody() const;

  PhysicsWorld& world;
  Kind kind;
  bool isTrigger;
  bool inWorld = false;
  bool useGravity = true;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  int constraints = RigidbodyConstraintsNone;
  Vector3 centerOfMass;
  PhysicsObject info;
  std::vector<Shape> shapes;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape emptyShape;
  bool single = false;  // the only shape is the collision shape itself, no compound
  std::unique_ptr<btCollisionObject> object;
  btTransform objectPose = btTransform::getIdentity();
  btTransform seenPose;  // what TakePoseChange last saw
  btTransform heldPose;  // Bullet pose whose locked axes HoldLockedAxes keeps
  void CaptureHeldPose() { heldPose = object ? object->getWorldTransform() : btTransform::getIdentity(); }
  bool poseSeen = false;
};
