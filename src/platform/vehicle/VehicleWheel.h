#pragma once
// One wheel of a vehicle: its wheel collider, its drawn model and its role (driven,
// steered, held by the handbrake), with the defaults the garage scales from and the
// flags game code keeps on it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"

class WheelCollider;

class VehicleWheel : public Component {
 public:
  // --- designer fields ---
  Ref<WheelCollider> wheelCollider;  // the collider on this object when unset
  Ref<Transform> wheelModel;
  bool drive = true;
  bool steer = false;
  bool handbrake = true;
  Ref<GameObject> dirt;        // the dust emitter of this wheel
  int groundLayers = -1;       // layers the game's ground test of this wheel looks at

  // --- defaults, taken from the collider and model when left at 0 ---
  float defSize = 0;           // radius
  Vector3 defSizeWheel;        // model scale
  float defSuspension = 0;     // suspension distance
  float radius = 0;            // working radius

  // --- kept by game code ---
  bool ground = false;

  // --- state ---
  WheelCollider* Collider() const { return wheelCollider.Get(); }
  bool IsGrounded() const;
  // The surface under the wheel; nullptr in the air or on the default surface.
  const PhysicMaterial* GroundMaterial() const;
  // Places the model where the collider says, keeping the model's own turn.
  void AlignModel();

  void Awake() override;
  void Describe(FieldVisitor& f) override;

 private:
  Quaternion modelTurn;  // the model's rotation relative to the collider
  bool modelTurnTaken = false;
};
