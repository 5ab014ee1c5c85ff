#pragma once
// Small value types of the physics layer that game code reads: force modes, axis locks,
// ray hits, contact points and the collision report handed to collision callbacks.

#include "platform/math.h"

#include <cstdint>
#include <string>
#include <vector>

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class FieldVisitor;

// How a force or torque is turned into a change of motion during one physics step.
enum class ForceMode {
  Force = 0,           // continuous, mass-dependent (newtons, scaled by the step)
  Acceleration = 1,    // continuous, mass-independent
  Impulse = 2,         // instant, mass-dependent
  VelocityChange = 3,  // instant, mass-independent
};

// Per-axis locks of a body; world axes, as the side-on cars need them.
enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// Whether the drawn pose of a body is blended between physics steps.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How two touching surfaces' grip (or bounce) make the pair's. When the two sides ask
// for different modes the later one in this list wins.
enum class PhysicMaterialCombine : uint8_t { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Combines a's and b's values by their modes (Maximum over Multiply over Minimum over Average).
float CombinePhysicValues(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

// One surface kind, shared by name: how much it grips and how much it bounces.
struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider is attached to, if any
  Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
  GameObject* gameObject = nullptr;  // the collider's object
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider toward this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision callback is told about the other side of a contact.
class Collision {
 public:
  Collider* collider = nullptr;       // the other collider
  Rigidbody* rigidbody = nullptr;     // the other collider's body, if any
  GameObject* gameObject = nullptr;   // the other collider's object
  Transform* transform = nullptr;     // the other body's transform, else the collider's
  Vector3 relativeVelocity;           // other minus this, as they met
  Vector3 impulse;                    // total impulse the solver applied this step
  std::vector<ContactPoint> contacts;
};

namespace PhysicsLayers {
constexpr int AllLayers = ~0;
constexpr int IgnoreRaycastLayer = 1 << 2;
constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
}  // namespace PhysicsLayers

// Tyre grip against slip: rises to the extremum, then falls to the asymptote. The value
// times stiffness is the share of the wheel's load the tyre can push with.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;
  void Describe(FieldVisitor& f);
};

// A suspension spring: stiffness, damping and the rest point along the travel
// (0 fully extended, 1 fully compressed).
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
  void Describe(FieldVisitor& f);
};
