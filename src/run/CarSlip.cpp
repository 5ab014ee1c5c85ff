#include "run/CarSlip.h"

#include "multiplayer/MP_Car.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/rooms.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/StepInterpolation.h"
#include "run/UI_Controller.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(CarSlip)

namespace {
// Degrees of yaw off the track's direction below which the pull-back would only
// stir the body (a write of the same turn through Euler angles is no turn).
constexpr float kYawSettled = 0.01f;
// Depth below which a move of the body is no move.
constexpr float kDepthSettled = 1e-5f;

bool Between(float v, float lo, float hi) { return v > lo && v < hi; }
// In one of the two windows either side of the default, 2..10 degrees off it.
bool InWindow(float v, float def) { return Between(v, def - 10, def - 2) || Between(v, def + 2, def + 10); }
}  // namespace

void CarSlip::Describe(FieldVisitor& f) {
  f("dirt", dirt);
  f("trForRotation", trForRotation);
  f("angle_Max", angle_Max);
  f("move_Max", move_Max);
  f("rpm_MinForSlip", rpm_MinForSlip);
  f("speedMoveK", speedMoveK);
  f("timerRandSideMax", timerRandSideMax);
  f("def_Rot", def_Rot);
  f("returnSpeedAngle", returnSpeedAngle);
}

Rigidbody* CarSlip::Body() const { return carController ? carController->Body() : GetComponent<Rigidbody>(); }

bool CarSlip::IsLocal() const { return !mpCar || !mpCar->hasNetworkView || mpCar->viewIsMine; }

bool CarSlip::IsInert() const { return mpCar && !mpCar->hasNetworkView; }

bool CarSlip::DrivesOverlay() const {
  return mpCar && mpCar->hasNetworkView && mpCar->viewIsMine && UI_Controller::instance &&
         UI_Controller::instance->dirt;
}

void CarSlip::Start() {
  carController = GetComponent<VehicleController>();
  mpCar = GetComponent<MP_Car>();
  tr = transform;
  angle_Def = tr->EulerAngles().y;
  Rigidbody* rb = Body();
  move_Def = rb ? rb->Position().z : tr->Position().z;
  moveDesired = move_Def;
  rotationDesired = 90;
  // The wheels (colliders and models) sit in the holder, which the wobble turns.
  if (trForRotation) {
    if (trForRotation->Parent() != tr.Get()) trForRotation->SetParent(tr.Get());
    for (const char* name : {"Wheel Models", "Wheel Colliders"})
      if (Transform* part = tr->Find(name)) part->SetParent(trForRotation.Get());
  } else {
    Log::Warning("CarSlip on {}: no wheel holder, the dirt wobble is off", gameObject->name);
  }
  if (rb && !IsInert()) rb->SetConstraints(rb->constraints | groundLocks);
  const bool inRoom = Rooms::IsInstalled() && Rooms::Get().InRoom();
  if ((mpCar && mpCar->hasNetworkView && mpCar->viewIsMine) || !inRoom) {
    isInterpoaltionControl = true;
    SetInterpolation(true);
  }
  started = true;
}

void CarSlip::SetInterpolation(bool isSet) {
  if (!isInterpoaltionControl) return;
  Rigidbody* rb = Body();
  StepInterpolation* smoother = GetComponent<StepInterpolation>();
  // One drawer at a time: the smoother hands the body's own drawing back when it
  // goes off and takes it over when it comes on, so it is switched around the change.
  if (smoother && smoother->Enabled()) smoother->SetEnabled(false);
  if (rb) rb->SetInterpolation(isSet ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
  if (!smoother) smoother = gameObject->AddComponent<StepInterpolation>();
  smoother->SetEnabled(isSet);
}

void CarSlip::ForceDirt(bool isEnable) {
  if (!carController) return;
  for (const Ref<VehicleWheel>& wheel : carController->wheels) {
    if (!wheel || !wheel->dirt) continue;
    if (ParticleSystem* dust = wheel->dirt->GetComponent<ParticleSystem>()) dust->emissionEnabled = isEnable;
  }
}

void CarSlip::FixedUpdate() {
  if (!started || IsInert()) return;
  Rigidbody* rb = Body();
  if (!rb) return;
  if (!orientation) {
    orientation = gameObject->AddComponent<PIDOrientationController>();
    orientation->SetGains(50, 0, 0.1f);
  }
  const Vector3 euler = tr->EulerAngles();
  const float yaw = euler.y, roll = euler.z;
  // Off for good once the car is outside both windows of yaw and of roll.
  if (orientation->Enabled() && !InWindow(yaw, def_Rot.x) && !InWindow(roll, def_Rot.y)) {
    orientation->targetRotation = tr->Rotation();
    orientation->SetEnabled(false);
  }
  isFly = true;
  if (carController)
    for (const Ref<VehicleWheel>& wheel : carController->wheels)
      if (wheel && wheel->IsGrounded()) isFly = false;
  const int locks = LocksFor(rb->constraints, isFly);
  // Set only on a change: setting the locks takes the held pose again.
  if (rb->constraints != locks) rb->SetConstraints(locks);
  if (isFly) return;
  // On the ground the yaw goes back to the track's direction, pitch and roll kept.
  if (std::fabs(Mathf::DeltaAngle(yaw, 90)) < kYawSettled) return;
  const Quaternion straight = Quaternion::Euler(euler.x, 90, euler.z);
  tr->SetRotation(Quaternion::Slerp(tr->Rotation(), straight, Time::fixedDeltaTime * returnSpeedAngle));
}

void CarSlip::Update() {
  if (!started || IsInert() || Time::timeScale < 1) return;
  FrameStep(Time::deltaTime);
}

void CarSlip::FrameStep(float dt) {
  const bool local = IsLocal();
  if (local) {
    isDirt = false;
    if (carController)
      for (const Ref<VehicleWheel>& wheel : carController->wheels) {
        const PhysicMaterial* ground = wheel ? wheel->GroundMaterial() : nullptr;
        if (ground && ground->name == dirt) isDirt = true;
      }
  }
  const float rpm = carController ? carController->engineRPM : 0;
  const float rpmSpan = carController ? carController->maxEngineRPM - carController->minEngineRPM : 0;
  // An rpm range of nothing gives no drift (the wobble would be a division by it).
  const bool drift = isDirt && (rpmSpan > 0 || !local) && (rpm > rpm_MinForSlip || (!local && isDirtDrift));
  const float k = Mathf::Clamp01(dt * speedMoveK);
  if (isDirt) dirtSeconds += dt;
  if (drift) driftSeconds += dt;

  if (!isDirt) {
    angle_Curr = 0;
    isDirtDrift = false;
    rotationDesired = angle_Def;
    moveDesired = move_Def;
    if (local) MoveDepth(moveDesired, k);
    if (trForRotation)
      trForRotation->SetLocalRotation(Quaternion::Slerp(trForRotation->LocalRotation(), Quaternion::Identity(), dt * speedMoveK));
    FadeOverlay(-dt);
    if (!local) ForceDirt(false);
    return;
  }

  if (drift) {
    isDirtDrift = true;
    angle_Curr = local ? angle_Max * rpm / rpmSpan : angle_Max;
    angle_Curr = std::min(angle_Curr, angle_Max);
    speedRotation = angle_Curr;
    // A wobble of no angle is no wobble (and no division by it).
    const float share = angle_Max > 0 ? angle_Curr / angle_Max : 0;
    speedRotationK = share * 5;
    move_Curr = share * move_Max;
    if (!local) ForceDirt(true);
    move_Curr = std::min(move_Curr, move_Max);
    speedMove = move_Curr;
    const float turn = dt * speedRotation * speedRotationK;
    rotationDesired = std::clamp(rotationDesired + (isRotToLeft ? turn : -turn), angle_Def - angle_Max,
                                 angle_Def + angle_Max);
    const float slide = dt * speedMove * speedMoveK;
    moveDesired = std::clamp(moveDesired + (isMoveToLeft ? slide : -slide), move_Def - move_Max, move_Def + move_Max);
    if (timerRandSide > 0) {
      timerRandSide -= dt;
    } else {
      timerRandSide = timerRandSideMax;
      const bool left = Random::Range(0, 1000) > 500;
      isRotToLeft = left;
      isMoveToLeft = left;
    }
    // Toward the slide's target itself: it already lies around the car's own depth.
    if (local) MoveDepth(moveDesired, k);
    if (trForRotation) {
      const Vector3 e = trForRotation->LocalEulerAngles();
      trForRotation->SetLocalRotation(Quaternion::Slerp(trForRotation->LocalRotation(),
                                                        Quaternion::Euler(e.x, rotationDesired - 90, e.z), dt * speedMoveK));
    }
    FadeOverlay(dt);
    return;
  }

  angle_Curr = 0;
  isDirtDrift = false;
  if (local) {
    // The drawn body eased toward where the physics has it.
    if (Rigidbody* rb = Body()) {
      const Vector3 to = Vector3::Lerp(rb->Position(), tr->Position(), k);
      if ((to - tr->Position()).SqrMagnitude() > kDepthSettled * kDepthSettled) tr->SetPosition(to);
    }
  }
  FadeOverlay(-dt);
}

void CarSlip::MoveDepth(float toward, float k) {
  const Vector3 p = tr->Position();
  const float dz = (toward - p.z) * k;
  if (std::fabs(dz) < kDepthSettled) return;
  StepInterpolation* smoother = GetComponent<StepInterpolation>();
  if (smoother && smoother->IsActiveAndEnabled()) {
    // The drawn pose and both physics poses move together, so the next step
    // takes the new depth and the drawing between steps goes on smoothly.
    tr->SetPosition(Vector3{p.x, p.y, p.z + dz});
    smoother->Shift(Vector3{0, 0, dz});
  } else if (Rigidbody* rb = Body()) {
    const Vector3 body = rb->Position();
    rb->SetPosition(Vector3{body.x, body.y, body.z + dz});
  } else {
    tr->SetPosition(Vector3{p.x, p.y, p.z + dz});
  }
}

void CarSlip::FadeOverlay(float delta) {
  if (!DrivesOverlay()) return;
  CanvasGroup* overlay = UI_Controller::instance->dirt.Get();
  overlay->alpha = Mathf::Clamp01(overlay->alpha + delta);
}
