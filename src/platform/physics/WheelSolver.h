#pragma once
// The ray-cast wheel: one ray along the suspension axis per physics step, a spring and
// damper pushing the car up from the hit, and tyre forces along and across the ground
// limited by the load. Kept apart from the component so the model reads in one place.
//
// Why not a spinning wheel body: a tyre integrated at 50 steps a second with a stiff
// slip curve oscillates; here a grounded wheel rolls with the ground unless the asked
// force exceeds its grip, and only then slips. Stable at any frame rate the game uses.

#include "platform/physics/PhysicsTypes.h"

class PhysicsWorld;
class btRigidBody;

struct WheelSolverInput {
  btRigidBody* body = nullptr;      // the car body the wheel pushes
  const Rigidbody* self = nullptr;  // its component, skipped by the ray
  Vector3 mount;                    // top of the suspension travel, world
  Vector3 up;                       // suspension axis, world
  Vector3 forward;                  // rolling direction with steering applied, world
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring spring;
  float mass = 20.0f;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  float motorTorque = 0;
  float brakeTorque = 0;
  float sprungMass = 1;  // share of the body's mass this wheel carries
  int layerMask = PhysicsLayers::AllLayers;
};

struct WheelState {
  bool grounded = false;
  float compression = 0;      // metres into the travel
  float omega = 0;            // spin, radians per second
  float spinAngle = 0;        // accumulated spin, degrees in 0..360
  float distance = 0;         // ray length to the ground
  RaycastHit hit;             // the ground under the wheel
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;            // suspension force along the axis
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

// Casts, computes and applies this step's wheel forces to input.body (and the reaction
// to a dynamic ground body); updates state. Nothing is applied to a kinematic body.
void SolveWheel(PhysicsWorld& world, const WheelSolverInput& input, WheelState& state, float dt);
