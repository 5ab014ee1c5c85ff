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
    // A move asked for earlier in this frame (a lift's ride) must not take it away again.
    if (kinematic) body->MovePosition(p);
    if (!kinematic) {
      body->SetVelocity(Vector3{});
      body->SetAngularVelocity(Vector3{});
      body->WakeUp();
    }
  } else {
    transform->SetPosition(p);
    transform->SetEulerAngles(rot);
  }
  // A lift re-arms from its start pose: put back first, its 0.1 s way down does
  // not sweep through a car the respawn has just placed in its pit.
  if (elevator) elevator->Restart();
  if (dc) dc->Restart();
}
