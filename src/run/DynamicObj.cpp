#include "run/DynamicObj.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/DestController.h"
#include "run/Elevator.h"

DUSTLINE_COMPONENT(DynamicObj)

void DynamicObj::SetPosition() {
  r = gameObject->GetComponent<Rigidbody>();
  p = transform->Position();
  rot = transform->EulerAngles();
  dc = gameObject->GetComponent<DestController>();
  elevator = gameObject->GetComponent<Elevator>();
  kinematic = r && r->isKinematic;
}

void DynamicObj::Restart() {
  if (gameObject->IsDestroyed()) return;
  if (elevator) elevator->Restart();
  if (!r) {
    r = gameObject->GetComponent<Rigidbody>();
    p = transform->Position();
    rot = transform->EulerAngles();
    dc = gameObject->GetComponent<DestController>();
    kinematic = r && r->isKinematic;
  }
  if (Rigidbody* body = r.Get()) {
    // A teleport keeps the body's velocity and its kind: both are set back
    // here, so a lift stays kinematic and a crate does not fly off again.
    body->SetPosition(p);
    body->SetRotation(Quaternion::Euler(rot));
    body->SetKinematic(kinematic);
    if (!kinematic) {
      body->SetVelocity(Vector3{});
      body->SetAngularVelocity(Vector3{});
      body->WakeUp();
    }
  } else {
    transform->SetPosition(p);
    transform->SetEulerAngles(rot);
  }
  if (dc) dc->Restart();
}
