/*
 * Turns pedal and steering inputs into wheel torques, gear changes and sounds. Each frame Update
 * runs the step list: StepInputs cleans the inputs and settles speed, throttle, brake and
 * reversing, from which StepSounds derives volumes and pitch, and StepVisuals moves the wheel
 * models. FixedUpdate takes those same values on the physics step, moves the engine speed and
 * gearbox on, and writes the wheel colliders. Awake has to come before both, since it finds the
 * body and wheels, guarantees a gear ratio and makes the audio sources.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/engine/Time.h"
#include "platform/log.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(VehicleController)
DUSTLINE_ON_ENGINE_RESET([] {
  // Both are statics shared by every car, so they would otherwise carry over from before the
  // reset.
  VehicleController::current.Reset();
  VehicleController::soundMaxima = {};
});

namespace {
constexpr float kSpeedTaper = 5.0f;       // km/h below the top speed where the drive fades out
constexpr float kReverseBelow = 2.0f;     // km/h: the brake pedal turns into reverse under this
constexpr float kForwardAbove = -3.0f;    // km/h: the gas pedal leaves reverse above this
constexpr float kShiftUpShare = 0.9f;     // of the rpm range
constexpr float kShiftDownShare = 0.3f;
constexpr float kRpmFollowRate = 8.0f;    // per second
constexpr float kSoundStopShare = 0.8f;   // a loop started at its speed stops below this share of it
constexpr float kBrakeHeardFrom = 0.05f;  // of the pedal

// A volume or maximum as a sound plays it: 0..1, 0 for a broken value.
float Audible(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
// `value` as a share of `full`: 0..1, 1 for a full of 0 or less (the sound at once at its loudest).
float ShareOf(float value, float full) {
  if (!std::isfinite(value)) return 0;
  // Negated so that a NaN full also ends here instead of reaching the division.
  if (!(full > 0)) return 1;
  return Mathf::Clamp01(value / full);
}
// Keeps a loop playing while `on`, at `volume`.
void Loop(AudioSource* s, bool on, float volume) {
  if (!s) return;
  s->volume = on ? volume : 0.0f;
  // Play and Stop are called only when the state has to change, not on every frame.
  if (on && !s->IsPlaying()) s->Play();
  else if (!on && s->IsPlaying()) s->Stop();
}
}  // namespace

// The own steps exist from construction on, so AddStep can already name them before Awake has run.
VehicleController::VehicleController() { AddOwnSteps(); }

void VehicleController::Describe(FieldVisitor& f) {
  f("engineTorque", engineTorque);
  f("minEngineRPM", minEngineRPM);
  f("maxEngineRPM", maxEngineRPM);
  f("maxspeed", maxspeed);
  f("maxReverseSpeed", maxReverseSpeed);
  f("gearRatios", gearRatios);
  f("reverseRatio", reverseRatio);
  f("finalRatio", finalRatio);
  f("shiftTime", shiftTime);
  f("brakeTorque", brakeTorque);
  f("handbrakeTorque", handbrakeTorque);
  f("maxSteerAngle", maxSteerAngle);
  f("canControl", canControl);
  f("engineRunning", engineRunning);
  f("minEngineSoundVolume", minEngineSoundVolume);
  f("maxEngineSoundVolume", maxEngineSoundVolume);
  f("engineSoundClip", engineSoundClip);
  f("gearShiftClip", gearShiftClip);
  f("brakeSoundClip", brakeSoundClip);
  f("crashSoundClip", crashSoundClip);
  f("windSoundClip", windSoundClip);
  f("brakeSoundMinSpeed", brakeSoundMinSpeed);
  f("brakeSoundFullSpeed", brakeSoundFullSpeed);
  f("crashSoundMinImpact", crashSoundMinImpact);
  f("crashSoundFullImpact", crashSoundFullImpact);
  f("crashSoundCooldown", crashSoundCooldown);
  f("windSoundMinSpeed", windSoundMinSpeed);
  f("windSoundFullSpeed", windSoundFullSpeed);
  f("chassis", chassis);
  f("rigid", rigid);
  f("COM", COM);
  f("wheels", wheels);
  f("frontLeftWheel", frontLeftWheel);
  f("frontRightWheel", frontRightWheel);
  f("rearLeftWheel", rearLeftWheel);
  f("rearRightWheel", rearRightWheel);
  f("cameraSettings", cameraSettings);
}

void VehicleController::AddOwnSteps() {
  auto& list = EditSteps();
  list.clear();
  // The steps capture this controller, so the list belongs to it alone and must not be handed to
  // another car.
  list.push_back({"Inputs", [this] { StepInputs(); }});
  list.push_back({"Sounds", [this] { StepSounds(); }});
  list.push_back({"Visuals", [this] { StepVisuals(); }});
}

// Copy on write: a use count above 1 means that Update is walking the list, so the change goes
// into a fresh copy and the iterators there stay valid. The count is only dependable while all of
// this happens on one thread.
std::vector<VehicleController::Step>& VehicleController::EditSteps() {
  if (!steps) steps = std::make_shared<std::vector<Step>>();
  else if (steps.use_count() > 1) steps = std::make_shared<std::vector<Step>>(*steps);
  return *steps;
}

// Fills in only what was left unset; references given by the designer stay.
void VehicleController::Awake() {
  if (!rigid) rigid = Ref<Rigidbody>(GetComponent<Rigidbody>());
  if (wheels.empty())
    for (VehicleWheel* w : GetComponentsInChildren<VehicleWheel>(true)) wheels.emplace_back(w);
  if (!cameraSettings) cameraSettings = Ref<VehicleCamera>(GetComponentInChildren<VehicleCamera>(true));
  // FixedUpdate picks a gear with size() - 1, which would wrap around on an empty list. A ratio of
  // 1 leaves the final ratio alone to act.
  if (gearRatios.empty()) gearRatios = {1.0f};
  // Starts at idle, so the first frames do not sound like an engine spinning up from 0.
  engineRPM = minEngineRPM;
  // A source is made only for a clip and only when there is none yet, so waking twice would not
  // stack up sources.
  if (!engineSource && !engineSoundClip.empty())
    engineSource = Ref<AudioSource>(MakeSource("as_engine", engineSoundClip, true));
  if (!gearShiftSource && !gearShiftClip.empty())
    gearShiftSource = Ref<AudioSource>(MakeSource("as_gear", gearShiftClip, false));
  if (!brakeSource && !brakeSoundClip.empty())
    brakeSource = Ref<AudioSource>(MakeSource("as_brake", brakeSoundClip, true));
  if (!crashSource && !crashSoundClip.empty())
    crashSource = Ref<AudioSource>(MakeSource("as_crash", crashSoundClip, false));
  if (!windSource && !windSoundClip.empty())
    windSource = Ref<AudioSource>(MakeSource("as_wind", windSoundClip, true));
}

// Each source gets its own child object. It starts at volume 0: loops get theirs from the sound
// steps, one-shots just before they play.
AudioSource* VehicleController::MakeSource(const char* name, const std::string& clip, bool loop) {
  GameObject* holder = GameObject::Create(name, transform);
  auto* source = holder->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = loop;
  source->volume = 0;
  return source;
}

AudioSource* VehicleController::EngineSource() const { return engineSource.Get(); }
AudioSource* VehicleController::GearShiftSource() const { return gearShiftSource.Get(); }
AudioSource* VehicleController::BrakeSource() const { return brakeSource.Get(); }
AudioSource* VehicleController::CrashSource() const { return crashSource.Get(); }
AudioSource* VehicleController::WindSource() const { return windSource.Get(); }

void VehicleController::PlayGearShift() {
  AudioSource* s = gearShiftSource.Get();
  if (!s) return;
  // Read at each shift, so a changed sound setting is heard from the next gear change on.
  s->volume = Audible(soundMaxima.gearShift);
  s->PlayOneShot(gearShiftClip);
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
  AudioSource* s = crashSource.Get();
  if (!s) return;
  Rigidbody* own = rigid.Get();
  if (own && collision.rigidbody == own) return;  // one part of the car against another
  // How fast the two met along the contact: a scrape along the ground is no crash.
  float impact = 0;
  // The hardest contact counts, and the sign of the normal does not matter. Sliding at 20 m/s
  // while closing on the ground at 1 m/s gives 1, well under the default minimum of 4.
  for (const ContactPoint& cp : collision.contacts)
    impact = std::max(impact, std::fabs(Vector3::Dot(collision.relativeVelocity, cp.normal)));
  // Without contacts there is no direction to measure along, so the whole relative speed stands
  // in.
  if (collision.contacts.empty()) impact = collision.relativeVelocity.Magnitude();
  // The negated comparison also turns away a NaN minimum.
  if (!std::isfinite(impact) || !(impact >= crashSoundMinImpact)) return;
  const double now = Time::fixedTimeAsDouble;
  const float cooldown = std::isfinite(crashSoundCooldown) ? std::max(0.0f, crashSoundCooldown) : 0.0f;
  // The first test lets a hit through when the clock has gone back behind the last crash;
  // otherwise the car would stay silent until the clock caught up.
  if (now >= lastCrashTime && now - lastCrashTime < cooldown) return;
  // Only a hit that is heard starts the cooldown, so light knocks do not put off the next loud
  // one.
  lastCrashTime = now;
  // With the defaults a hit at 6 m/s plays at 0.1 * 6 / 12 = 0.05.
  s->volume = Audible(soundMaxima.crash) * ShareOf(impact, crashSoundFullImpact);
  s->PlayOneShot(crashSoundClip);
}

// Works from the speed and brake that StepInputs settled, so it has to run after it in the frame.
void VehicleController::StepEffectSounds() {
  // The skid: braking (or the handbrake) at speed with a wheel on the ground.
  const float braking = std::max(brake, canControl ? handbrakeInput : 0.0f);
  // StepInputs already zeroes the brake when control is taken away, but leaves the handbrake input
  // alone, hence the separate test above.
  const bool skidding = braking >= kBrakeHeardFrom && GroundedWheelCount() > 0;
  // The skid starts at one speed and stops at a lower one, by default 15 and 15 * 0.8 = 12 km/h,
  // so a speed wavering around the minimum does not switch the loop on and off.
  const bool skidOn = skidding && (speed >= brakeSoundMinSpeed ||
                                   (brakeSource && brakeSource->IsPlaying() && speed >= brakeSoundMinSpeed * kSoundStopShare));
  // Half a brake at 30 km/h gives 0.1 * 0.5 * (30 / 60) = 0.025 with the defaults.
  brakeSoundVolume = skidOn ? Audible(soundMaxima.brake) * braking * ShareOf(speed, brakeSoundFullSpeed) : 0.0f;
  Loop(brakeSource.Get(), skidOn, brakeSoundVolume);

  // The same two thresholds as for the skid, by default 30 and 24 km/h, but the wheels need not
  // touch the ground.
  const bool windOn = speed >= windSoundMinSpeed ||
                      (windSource && windSource->IsPlaying() && speed >= windSoundMinSpeed * kSoundStopShare);
  windSoundVolume = windOn ? Audible(soundMaxima.wind) * ShareOf(speed, windSoundFullSpeed) : 0.0f;
  Loop(windSource.Get(), windOn, windSoundVolume);
}

void VehicleController::OnEnable() {}

void VehicleController::SetAsCurrent() {
  current = Ref<VehicleController>(this);
  // A car without camera settings leaves those of the car before it in force.
  if (cameraSettings) VehicleCamera::current = cameraSettings;
}

Rigidbody* VehicleController::Body() const { return rigid.Get(); }

// Steps added after the same anchor end up newest first: adding A and then B after "Inputs" runs
// Inputs, B, A.
void VehicleController::AddStep(std::string_view after, std::string name, StepFunction step) {
  // The old step goes before the anchor is looked up, so a step that names itself as `after` finds
  // nothing and runs last.
  RemoveStep(name);
  auto& list = EditSteps();
  auto at = list.end();
  if (after.empty()) {
    at = list.begin();
  } else {
    auto it = std::find_if(list.begin(), list.end(), [&](const Step& s) { return s.name == after; });
    if (it == list.end()) Log::Warning("VehicleController on '{}': no step '{}'; '{}' runs last", Name(), after, name);
    else at = it + 1;
  }
  list.insert(at, Step{std::move(name), std::move(step)});
}

// Looks before it edits, so an unknown name never costs a copy of the list.
bool VehicleController::RemoveStep(std::string_view name) {
  if (!steps) return false;
  auto found = [&](const Step& s) { return s.name == name; };
  if (std::none_of(steps->begin(), steps->end(), found)) return false;
  auto& list = EditSteps();
  // Searched afresh because EditSteps may have returned a copy, in which a position from the old
  // list means nothing.
  list.erase(std::find_if(list.begin(), list.end(), found));
  return true;
}

std::vector<std::string> VehicleController::StepNames() const {
  std::vector<std::string> names;
  if (steps)
    for (const auto& s : *steps) names.push_back(s.name);
  return names;
}

void VehicleController::Update() {
  // A step may add or remove steps: the frame runs the list as it was when it began.
  std::shared_ptr<const std::vector<Step>> frame = steps;
  if (!frame) return;
  for (const auto& s : *frame) {
    // Checked before each step, since the one before may have destroyed or disabled the car; the
    // rest of the frame is then dropped.
    if (!gameObject || gameObject->IsDestroyed() || !IsActiveAndEnabled()) return;
    if (s.run) s.run();
  }
}

float VehicleController::ForwardSpeed() const {
  Rigidbody* rb = rigid.Get();
  if (!rb) return 0;
  // The dot product keeps only motion along the car's nose, so a pure sideways slide gives 0. The
  // factor turns m/s into km/h: 10 m/s is 36.
  return Vector3::Dot(rb->Velocity(), rb->Rotation() * Vector3::Forward()) * 3.6f;
}

// Unset entries are skipped, so a car with no wheels at all counts as grounded here while
// GroundedWheelCount gives 0.
bool VehicleController::IsAllWheelsGrounded() const {
  for (const auto& w : wheels)
    if (w && !w->IsGrounded()) return false;
  return true;
}

int VehicleController::GroundedWheelCount() const {
  int n = 0;
  for (const auto& w : wheels)
    if (w && w->IsGrounded()) ++n;
  return n;
}

void VehicleController::StepInputs() {
  // A broken value becomes 0 before the clamp, as NaN would spread into torques and volumes.
  auto clamp01 = [](float& v) { v = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f); };
  clamp01(throttleInput);
  clamp01(brakeInput);
  clamp01(leftInput);
  clamp01(rightInput);
  clamp01(handbrakeInput);
  if (!std::isfinite(steerInput)) steerInput = 0;
  steerInput = Mathf::Clamp(steerInput, -1, 1);

  Rigidbody* rb = rigid.Get();
  // Speed is the length of the whole velocity, sliding and falling included; only the reverse
  // logic and the direction use the signed forward part.
  speed = rb ? rb->Velocity().Magnitude() * 3.6f : 0.0f;
  const float along = ForwardSpeed();
  direction = along >= 0 ? 1 : -1;

  // With the engine off the brake pedal still works, without control it does not. Reversing keeps
  // its last value in both cases.
  if (!canControl || !engineRunning) {
    throttle = 0;
    brake = canControl ? brakeInput : 0;
    return;
  }
  // The brake pedal held at a stand becomes reverse; the gas pedal takes it back.
  if (reversing) {
    // Backing up at 20 km/h, the gas pedal only brakes until the car is slower than 3 km/h
    // backward; then it drives forward again. The gap between -3 and 2 keeps the state from
    // flipping at a stand.
    if (throttleInput > 0.05f && along > kForwardAbove) reversing = false;
  } else if (brakeInput > 0.05f && throttleInput < 0.05f && along < kReverseBelow) {
    reversing = true;
  }
  // In reverse the pedals swap roles, so later code can take throttle as drive and brake as
  // braking in either direction.
  throttle = reversing ? brakeInput : throttleInput;
  brake = reversing ? throttleInput : brakeInput;
  if (changingGear) throttle = 0;
}

void VehicleController::StepSounds() {
  // At least 1, so equal rpm limits do not divide by 0.
  float range = std::max(1.0f, maxEngineRPM - minEngineRPM);
  float share = Mathf::Clamp01((engineRPM - minEngineRPM) / range);
  // Runs from 0.8 at idle to 2.0 at the rev limit; 3450 rpm of 900 to 6000 is a share of 0.5 and a
  // pitch of 1.4.
  engineSoundPitch = engineRunning ? 0.8f + 1.2f * share : 0.0f;
  // Louder with the throttle, always inside the car's range (whichever way round it is given).
  const float low = std::isfinite(minEngineSoundVolume) ? minEngineSoundVolume : 0.0f;
  // A broken maximum falls back to the minimum, which gives one steady volume.
  const float high = std::isfinite(maxEngineSoundVolume) ? maxEngineSoundVolume : low;
  // Half throttle between 0.05 and 0.85 gives 0.45. While shifting the throttle is 0, so the
  // engine drops to its minimum for that moment.
  engineSoundVolume = engineRunning ? Mathf::Clamp01(Mathf::Lerp(low, high, Mathf::Clamp01(throttle))) : 0.0f;
  if (AudioSource* engine = engineSource.Get()) {
    engine->volume = engineSoundVolume;
    engine->pitch = engineSoundPitch;
    if (engineRunning && !engine->IsPlaying()) engine->Play();
    else if (!engineRunning && engine->IsPlaying()) engine->Stop();
  }
  StepEffectSounds();
}

void VehicleController::StepVisuals() {
  for (const auto& w : wheels)
    if (w) w->AlignModel();
}

void VehicleController::FixedUpdate() {
  Rigidbody* rb = rigid.Get();
  if (!rb) return;
  // Set again each physics step, so moving the marker shifts the balance of a running car.
  if (Transform* com = COM.Get()) rb->SetCenterOfMass(transform->InverseTransformPoint(com->Position()));
  const float dt = Time::fixedDeltaTime;

  // Engine speed from the driven wheels, or free-revving in the air.
  float wheelRpm = 0;
  int driven = 0;
  bool drivenGrounded = false;
  for (const auto& w : wheels) {
    if (!w || !w->drive || !w->Collider()) continue;
    // Wheels turning backward count by their size, so reverse revs the engine as well.
    wheelRpm += std::fabs(w->Collider()->rpm());
    drivenGrounded = drivenGrounded || w->IsGrounded();
    ++driven;
  }
  if (driven > 0) wheelRpm /= static_cast<float>(driven);
  // Game code can write currentGear, so the index is held within the list from both ends.
  const size_t gear = std::min(static_cast<size_t>(std::max(currentGear, 0)), gearRatios.size() - 1);
  // First gear with the defaults gives 3.2 * 3.4 = 10.88 engine turns per wheel turn.
  const float ratio = (reversing ? reverseRatio : gearRatios[gear]) * finalRatio;
  // On the ground the wheels set the target: 400 rpm in first gear asks for 4352, and a slow car
  // stays at idle. In the air the throttle alone does.
  float targetRpm;
  if (!engineRunning) targetRpm = 0;
  else if (drivenGrounded) targetRpm = std::max(minEngineRPM, wheelRpm * ratio);
  else targetRpm = minEngineRPM + (maxEngineRPM - minEngineRPM) * throttle;
  // Closes a share of the gap each step: 0.02 s * 8 is 16 percent. The clamp keeps a long step
  // from overshooting the target.
  engineRPM += (targetRpm - engineRPM) * Mathf::Clamp01(dt * kRpmFollowRate);
  engineRPM = engineRunning ? Mathf::Clamp(engineRPM, minEngineRPM, maxEngineRPM) : std::max(0.0f, engineRPM);

  // Automatic gearbox, forward gears only.
  if (changingGear) {
    // No further gear change is looked at until the time is up, so the gears move one at a time.
    shiftTimer -= dt;
    if (shiftTimer <= 0) changingGear = false;
  } else if (!reversing && drivenGrounded) {
    const float range = maxEngineRPM - minEngineRPM;
    // With 900 to 6000 rpm it shifts up above 5490 and down below 2430. Going from 3.2 to 2.1 at
    // 5490 lands near 3600, between the two, so the box does not shift straight back. New ratios
    // need the same room.
    if (currentGear + 1 < static_cast<int>(gearRatios.size()) && engineRPM > minEngineRPM + range * kShiftUpShare) {
      ++currentGear;
      changingGear = true;
      shiftTimer = shiftTime;
      PlayGearShift();
    } else if (currentGear > 0 && engineRPM < minEngineRPM + range * kShiftDownShare) {
      --currentGear;
      changingGear = true;
      shiftTimer = shiftTime;
      PlayGearShift();
    }
  }
  // Leaving reverse therefore starts in the lowest gear.
  if (reversing) currentGear = 0;

  // Drive fades out near the top speed and at the rev limit, so neither is passed.
  const float limit = reversing ? maxReverseSpeed : maxspeed;
  // With a limit of 120, full drive lasts up to 115 km/h, half is left at 117.5 and none at 120.
  const float speedFactor = Mathf::Clamp01((limit - speed) / kSpeedTaper);
  // Counts only with a driven wheel on the ground, where the wheels themselves hold the engine at
  // its limit.
  const float revFactor = engineRPM >= maxEngineRPM - 1.0f && drivenGrounded ? 0.0f : 1.0f;
  // The shift is tested again because it may have begun a few lines above, after the frame that
  // set the throttle.
  const float drive = changingGear || !engineRunning || !canControl ? 0.0f : throttle;
  // The torque is split over the driven wheels: 400 * 10.88 at full throttle gives four of them
  // 1088 each.
  float wheelTorque = driven > 0 ? engineTorque * ratio * drive * speedFactor * revFactor / static_cast<float>(driven) : 0;
  if (reversing) wheelTorque = -wheelTorque;

  for (const auto& w : wheels) {
    if (!w || !w->Collider()) continue;
    WheelCollider* c = w->Collider();
    // Written to undriven wheels too, so one whose role changes keeps no old torque.
    c->motorTorque = w->drive ? wheelTorque : 0.0f;
    float hold = w->handbrake ? handbrakeInput * handbrakeTorque : 0.0f;
    // The stronger of the two brakes holds the wheel; they do not add up. Full pedal and full
    // handbrake give 6000, not 9000.
    c->brakeTorque = std::max(brake * brakeTorque, hold);
    if (w->steer) c->steerAngle = steerInput * maxSteerAngle;
  }
}
