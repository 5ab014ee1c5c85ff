/*
 * Ties a wheel collider to its drawn model: Awake takes the missing sizes from both, the ground
 * queries ask the collider, and AlignModel carries its pose over to the model.
 */
#include "platform/vehicle/VehicleWheel.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/physics/WheelCollider.h"

DUSTLINE_COMPONENT(VehicleWheel)

void VehicleWheel::Describe(FieldVisitor& f) {
  f("wheelCollider", wheelCollider);
  f("wheelModel", wheelModel);
  f("drive", drive);
  f("steer", steer);
  f("handbrake", handbrake);
  f("dirt", dirt);
  f("groundLayers", groundLayers);
  f("defSize", defSize);
  f("defSizeWheel", defSizeWheel);
  f("defSuspension", defSuspension);
  f("radius", radius);
}

void VehicleWheel::Awake() {
  if (!wheelCollider) wheelCollider = Ref<WheelCollider>(GetComponent<WheelCollider>());
  if (WheelCollider* c = wheelCollider.Get()) {
    // Sizes already given stay as they are; the collider only fills those at 0 or below.
    if (defSize <= 0) defSize = c->radius;
    if (defSuspension <= 0) defSuspension = c->suspensionDistance;
    if (radius <= 0) radius = c->radius;
  }
  if (Transform* m = wheelModel.Get()) {
    if (defSizeWheel == Vector3{}) defSizeWheel = m->LocalScale();
  }
}

bool VehicleWheel::IsGrounded() const {
  WheelCollider* c = wheelCollider.Get();
  return c && c->isGrounded();
}

const PhysicMaterial* VehicleWheel::GroundMaterial() const {
  WheelCollider* c = wheelCollider.Get();
  WheelHit hit;
  if (!c || !c->GetGroundHit(hit)) return nullptr;
  return hit.material;
}

void VehicleWheel::AlignModel() {
  WheelCollider* c = wheelCollider.Get();
  Transform* m = wheelModel.Get();
  if (!c || !m) return;
  if (!modelTurnTaken) {
    // Taken once, at the first call, as the turn that leads from the collider to the model.
    // Applied after each later pose, it keeps a model built a quarter turn off in that same
    // relation while it rolls and steers.
    modelTurn = Quaternion::Inverse(c->transform->Rotation().Normalized()) * m->Rotation();
    modelTurnTaken = true;
  }
  Vector3 p;
  Quaternion q;
  c->GetWorldPose(p, q);
  m->SetPositionAndRotation(p, (q * modelTurn).Normalized());
}
