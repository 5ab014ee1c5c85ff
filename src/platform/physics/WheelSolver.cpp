#include "platform/physics/WheelSolver.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRollingResistance = 0.015f;  // share of the load lost to rolling
constexpr float kAirSpinDamping = 0.5f;       // per second, a free wheel slowing in the air
constexpr float kMaxOmega = 400.0f;           // radians per second

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Limits a force that would stop a relative speed v of a mass m within one step, plus
// the steady push p it must also hold against, to at most limit.
float HoldingForce(float v, float m, float dt, float p, float limit) {
  float f = -(v * m / dt) - p;
  return std::clamp(f, -limit, limit);
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip);
  float v;
  if (s <= extremumSlip) {
    v = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  } else if (s < asymptoteSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * t;
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

void SolveWheel(PhysicsWorld& world, const WheelSolverInput& in, WheelState& st, float dt) {
  const Vector3 up = in.up.Normalized();
  const float travel = std::max(0.0f, in.suspensionDistance);
  const float rayLength = travel + std::max(0.0f, in.radius);
  const float inertia = std::max(0.05f, 0.5f * in.mass * in.radius * in.radius);

  RaycastHit hit;
  const btCollisionObject* groundObject = nullptr;
  st.grounded = rayLength > 0 && world.Raycast(in.mount, -up, hit, rayLength, in.layerMask,
                                               QueryTriggerInteraction::Ignore, in.self, &groundObject);
  if (!st.grounded) {
    st.hit = RaycastHit{};
    st.compression = 0;
    st.distance = rayLength;
    st.force = 0;
    st.forwardSlip = 0;
    st.sidewaysSlip = 0;
    st.forwardDir = in.forward;
    st.sidewaysDir = Vector3::Cross(up, in.forward).Normalized();
    // A free wheel: the motor spins it up, the brake and the air slow it down.
    float w = st.omega + in.motorTorque / inertia * dt;
    float brake = in.brakeTorque / inertia * dt;
    w = std::fabs(w) <= brake ? 0.0f : w - Sign(w) * brake;
    w *= std::max(0.0f, 1.0f - kAirSpinDamping * dt);
    st.omega = std::clamp(w, -kMaxOmega, kMaxOmega);
  } else {
    st.hit = hit;
    st.distance = hit.distance;
    st.compression = std::clamp(rayLength - hit.distance, 0.0f, travel);
    btRigidBody* body = in.body;
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(groundObject));
    const btVector3 p = ToBt(hit.point);
    Vector3 v = body ? FromBt(body->getVelocityInLocalPoint(p - body->getCenterOfMassPosition())) : Vector3{};
    if (ground) v -= FromBt(ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition()));

    // Suspension: rests at the target point under this wheel's share of the weight.
    const float g = world.Gravity().Magnitude();
    const float target = Mathf::Clamp01(in.spring.targetPosition) * travel;
    const float rate = -Vector3::Dot(v, up);  // positive while compressing
    float force = in.spring.spring * (st.compression - target) + in.sprungMass * g + in.spring.damper * rate;
    force = std::max(0.0f, force);
    st.force = force;

    // Ground frame.
    const Vector3 n = hit.normal.Normalized();
    Vector3 fwd = (in.forward - n * Vector3::Dot(in.forward, n)).Normalized();
    if (fwd.SqrMagnitude() == 0) fwd = in.forward;
    Vector3 side = Vector3::Cross(n, fwd).Normalized();
    st.forwardDir = fwd;
    st.sidewaysDir = side;
    const float vF = Vector3::Dot(v, fwd);
    const float vS = Vector3::Dot(v, side);
    const Vector3 gravity = world.Gravity();
    const float load = force;

    // Along the ground: drive, brake and rolling loss, limited by grip.
    const float radius = std::max(0.05f, in.radius);
    const float grip = load * in.forwardFriction.extremumValue * in.forwardFriction.stiffness;
    float drive = in.motorTorque / radius;
    float brakeLimit = in.brakeTorque / radius + kRollingResistance * load;
    float brake = 0;
    if (in.brakeTorque > 0) {
      // A braking wheel holds its share of the car, on a slope too, up to its torque.
      brake = HoldingForce(vF, in.sprungMass, dt, in.sprungMass * Vector3::Dot(gravity, fwd), brakeLimit);
    } else {
      brake = HoldingForce(vF, in.sprungMass, dt, 0, kRollingResistance * load);
    }
    float demand = drive + brake;
    float longitudinal = demand;
    bool slipping = false;
    if (grip <= 0) {
      longitudinal = 0;
      slipping = demand != 0;
    } else if (std::fabs(demand) > grip) {
      slipping = true;
      float sliding = load * in.forwardFriction.asymptoteValue * in.forwardFriction.stiffness;
      longitudinal = Sign(demand) * std::min(grip, sliding);
    }
    if (grip > 0) {
      float ratio = std::fabs(demand) / grip;
      const auto& c = in.forwardFriction;
      st.forwardSlip = Sign(demand) * (ratio <= 1 ? c.extremumSlip * ratio
                                                  : c.extremumSlip + (c.asymptoteSlip - c.extremumSlip) *
                                                                         std::min(1.0f, ratio - 1.0f));
    } else {
      st.forwardSlip = Sign(demand) * in.forwardFriction.asymptoteSlip;
    }

    // Rolling: a gripping wheel turns with the ground; a slipping one spins or locks.
    float rolling = vF / radius;
    if (!slipping) {
      st.omega = rolling;
    } else if (std::fabs(drive) >= std::fabs(brake)) {
      float excess = (std::fabs(demand) - std::fabs(longitudinal)) * radius / inertia * dt;
      st.omega = std::clamp(rolling + Sign(drive) * std::min(excess, 40.0f), -kMaxOmega, kMaxOmega);
    } else {
      st.omega = 0;  // locked by the brake
    }

    // Across the ground: stop sliding sideways, up to the sideways grip.
    const float sideGrip = load * in.sidewaysFriction.extremumValue * in.sidewaysFriction.stiffness;
    float lateral = HoldingForce(vS, in.sprungMass, dt, in.sprungMass * Vector3::Dot(gravity, side), sideGrip);
    st.sidewaysSlip = std::fabs(vF) > 0.5f ? std::atan2(vS, std::fabs(vF)) : std::clamp(vS, -1.0f, 1.0f);

    Vector3 total = up * force + fwd * longitudinal + side * lateral;
    if (body && !body->isStaticOrKinematicObject() && body->getInvMass() > 0) {
      // Only the motor wakes a parked car; its springs alone must let it sleep.
      if (in.motorTorque != 0) body->activate(true);
      body->applyForce(ToBt(total), p - body->getCenterOfMassPosition());
    }
    if (ground && !ground->isStaticOrKinematicObject() && ground->getInvMass() > 0) {
      ground->activate(true);
      ground->applyForce(ToBt(-total), p - ground->getCenterOfMassPosition());
    }
  }
  float degrees = st.omega * Mathf::Rad2Deg * dt;
  st.spinAngle = std::fmod(st.spinAngle + degrees, 360.0f);
  if (st.spinAngle < 0) st.spinAngle += 360.0f;
}
