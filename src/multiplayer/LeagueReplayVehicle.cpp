/*
 * Reads how far the car moved since the last frame and turns that into throttle, brake, steering
 * and a body velocity. Start takes the first pose, Update works on the difference through Step,
 * and LateUpdate stores the pose for the next frame. That order matters: storing the pose before
 * Step would make every displacement zero.
 */
#include "multiplayer/LeagueReplayVehicle.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

#include <cmath>

void LeagueReplayVehicle::Describe(FieldVisitor& f) {
  f("horSpeed", horSpeed);
  f("vertSpeed", vertSpeed);
}

void LeagueReplayVehicle::Start() {
  tr = transform;
  carController = GetComponent<VehicleController>();
  // Pointers to the members let one loop fill all four; a missing wheel is logged and stays empty.
  const std::pair<Ref<Transform>*, const char*> wheels[] = {
      {&wheel_FL, "Wheels/L1"}, {&wheel_FR, "Wheels/R1"}, {&wheel_RL, "Wheels/L2"}, {&wheel_RR, "Wheels/R2"}};
  for (const auto& [wheel, path] : wheels) {
    *wheel = transform->Find(path);
    if (!*wheel) Log::Warning("LeagueReplayVehicle: {} has no wheel {}", gameObject->name, path);
  }
  prevPos = prevPosAngle = transform->Position();
  prevRot = transform->Rotation();
}

int LeagueReplayVehicle::SteeringFor(float a) {
  // The bounds are exclusive, so 10 and 160 both give 0. Near 180 the car is moving backwards,
  // which is no turn.
  if (a > 10 && a < 160) return 1;
  if (a < -10 && a > -160) return -1;
  return 0;
}

void LeagueReplayVehicle::Update() { Step(Time::deltaTime); }

void LeagueReplayVehicle::Step(float deltaTime) {
  if (!tr) return;
  const Vector3 moved = tr->Position() - prevPos;
  dir = tr->InverseTransformDirection(moved);
  timer += deltaTime;
  if (timer >= 0.1f) {
    timer = 0;
    prevPosAngle = tr->Position();
  }
  // No motion, or none that is a number, steers and drives nothing.
  const bool moving = std::isfinite(moved.x) && std::isfinite(moved.y) && std::isfinite(moved.z) &&
                      moved.SqrMagnitude() > 1e-12f;
  angle = 0;
  if (moving) {
    const Vector3 forward = tr->Forward();
    const float unsignedAngle = Vector3::Angle(moved, forward);
    // The angle itself has no sign; the cross product supplies it. With forward along +z and
    // motion along +x it points down, so the angle is -90 and the steering -1.
    angle = Vector3::Dot(Vector3::Up(), Vector3::Cross(moved, forward)) < 0 ? -unsignedAngle : unsignedAngle;
  }
  if (!carController) {
    if (!warnedNoController) Log::Warning("LeagueReplayVehicle: {} has no vehicle controller", gameObject->name);
    warnedNoController = true;
    return;
  }
  // A pedal is never more than full: feeding the motion back unclamped would speed up without end.
  const float gas = moving ? Mathf::Clamp(dir.z, -1.0f, 1.0f) : 0.0f;
  // One signed value feeds two pedals: -0.4 gives throttle 0 and brake 0.4.
  carController->throttleInput = gas > 0 ? gas : 0.0f;
  carController->brakeInput = gas < 0 ? -gas : 0.0f;
  const int steer = moving ? SteeringFor(angle) : 0;
  carController->steerInput = static_cast<float>(steer);
  horSpeed = 100.0f * static_cast<float>(steer);
  // With vertSpeed at 100 and gas at 0.3 the body gets 30 along its forward; without motion it is
  // set to zero.
  if (Rigidbody* body = carController->Body()) body->SetVelocity(carController->transform->Forward() * vertSpeed * gas);
}

void LeagueReplayVehicle::LateUpdate() {
  if (!tr) return;
  prevPos = tr->Position();
  prevRot = tr->Rotation();
}

DUSTLINE_COMPONENT(LeagueReplayVehicle)
