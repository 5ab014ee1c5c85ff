#pragma once
// Drives a car body on its wheels: pedal and button inputs in 0..1, an engine with an
// rpm range and torque, an automatic gearbox with reverse, brakes, handbrake, a top
// speed, and the frame's work as an ordered list of named steps into which game code
// places its own rules (AddStep) between the controller's "Inputs", "Sounds" and
// "Visuals" steps. The drive itself is applied each physics step.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioSource;
class GameObject;
class Rigidbody;
class Transform;
class VehicleCamera;
class VehicleWheel;

struct VehicleSoundMaxima {
  float brake = 0.1f, crash = 0.1f, gearShift = 0.25f, wind = 0.1f;
};

class VehicleController : public Component {
 public:
  // --- inputs, 0..1, written by the controls each frame ---
  float throttleInput = 0;
  float brakeInput = 0;
  float leftInput = 0;
  float rightInput = 0;
  float handbrakeInput = 0;
  float steerInput = 0;  // -1..1

  // --- what the engine makes of them ---
  float throttle = 0;  // effective: 0 while shifting or with the gas cut, the brake pedal in reverse
  float brake = 0;     // effective brake
  bool reversing = false;

  // --- engine and drive (designer fields) ---
  float engineTorque = 400;   // at the crank
  float minEngineRPM = 900;
  float maxEngineRPM = 6000;
  float maxspeed = 120;       // km/h
  float maxReverseSpeed = 25; // km/h
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.1f};
  float reverseRatio = 3.0f;
  float finalRatio = 3.4f;
  float shiftTime = 0.2f;     // seconds without drive while a gear changes
  float brakeTorque = 3000;   // per wheel at full brake
  float handbrakeTorque = 6000;
  float maxSteerAngle = 30;
  bool canControl = true;
  bool engineRunning = true;

  // --- sounds ---
  // The engine is heard from the minimum at idle to the maximum at full throttle;
  // the game's sound setting scales the range of the player's car.
  float minEngineSoundVolume = 0.05f;
  float maxEngineSoundVolume = 0.85f;
  std::string engineSoundClip;  // the engine's loop, "" for none (designer field)
  std::string gearShiftClip;    // played once at each gear change, "" for none (designer field)
  // Designer fields; a clip "" means the car makes no such sound.
  std::string brakeSoundClip;  // the skid loop while braking at speed with a wheel on the ground
  std::string crashSoundClip;  // played once at a hard hit of the body
  std::string windSoundClip;   // the loop heard from a speed on, louder the faster the car goes
  // Braking is heard from brakeSoundMinSpeed (km/h) on; a full brake at brakeSoundFullSpeed
  // or faster plays at the brake maximum, less braking or less speed softer.
  float brakeSoundMinSpeed = 15;
  float brakeSoundFullSpeed = 60;
  // A hit closing at crashSoundMinImpact (m/s, along the contact) or faster is heard, at
  // the crash maximum from crashSoundFullImpact on; after one, the body is silent for
  // crashSoundCooldown seconds so a bumping or resting contact does not repeat it.
  float crashSoundMinImpact = 4;
  float crashSoundFullImpact = 12;
  float crashSoundCooldown = 0.5f;
  // The wind is heard from windSoundMinSpeed (km/h) on, at the wind maximum from
  // windSoundFullSpeed on.
  float windSoundMinSpeed = 30;
  float windSoundFullSpeed = 120;
  // The loudest that the brake, crash, gear-shift and wind sounds of every car
  // play; the game's sound setting scales them.
  static inline VehicleSoundMaxima soundMaxima;
  // The sources made at wake for the clips (null without a clip).
  AudioSource* EngineSource() const;
  AudioSource* GearShiftSource() const;
  AudioSource* BrakeSource() const;
  AudioSource* CrashSource() const;
  AudioSource* WindSource() const;

  // --- the car ---
  Ref<GameObject> chassis;
  Ref<Rigidbody> rigid;                // the car body; this object's when unset
  Ref<Transform> COM;                  // centre of mass marker
  std::vector<Ref<VehicleWheel>> wheels;  // every wheel; those below this object when empty
  Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  Ref<VehicleCamera> cameraSettings;

  // --- state, read by game code ---
  float engineRPM = 0;
  float speed = 0;       // km/h, always positive
  int direction = 1;     // travel direction: +1 forward, -1 backward
  int currentGear = 0;
  bool changingGear = false;
  float overturnTimer = 0;  // kept by the game's overturn rule
  float engineSoundPitch = 1;
  float engineSoundVolume = 0;
  float brakeSoundVolume = 0;  // what the skid plays at this frame (0 when silent)
  float windSoundVolume = 0;

  // The car most recently made current (the player's car); see SetAsCurrent.
  static inline Ref<VehicleController> current;
  void SetAsCurrent();

  // --- per-frame steps ---
  using StepFunction = std::function<void()>;
  // Places a step right after the step `after` ("" for the very start); a step with an
  // unknown `after` goes last (logged). A step of the same name is replaced.
  void AddStep(std::string_view after, std::string name, StepFunction step);
  bool RemoveStep(std::string_view name);
  std::vector<std::string> StepNames() const;
  bool IsAllWheelsGrounded() const;
  int GroundedWheelCount() const;
  Rigidbody* Body() const;

  // --- engine ---
  VehicleController();
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Describe(FieldVisitor& f) override;

  // The controller's own steps.
  void StepInputs();
  void StepSounds();
  void StepVisuals();

 private:
  struct Step {
    std::string name;
    StepFunction run;
  };
  void AddOwnSteps();
  // The list to change: a frame still running the old one keeps its own.
  std::vector<Step>& EditSteps();
  float ForwardSpeed() const;  // km/h along the car's forward, signed
  AudioSource* MakeSource(const char* name, const std::string& clip, bool loop);
  void PlayGearShift();
  void StepEffectSounds();

  // Shared with the frame that runs it, so a frame costs no copy of the list.
  std::shared_ptr<std::vector<Step>> steps;
  float shiftTimer = 0;
  Ref<AudioSource> engineSource, gearShiftSource, brakeSource, crashSource, windSource;
  double lastCrashTime = -1e9;  // game seconds of the last crash sound
};
