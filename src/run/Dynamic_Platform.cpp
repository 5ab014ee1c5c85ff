/*
 * Carries a qualifying car by making it a child of a moving platform. Entry parents the car, turns
 * its smoother off and starts the motion, Update does the moving, and exit undoes the parenting.
 * The motion goes on when the car leaves, since isMove is not cleared.
 */
#include "run/Dynamic_Platform.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/QualifyingCar.h"
#include "run/StepInterpolation.h"

DUSTLINE_COMPONENT(Dynamic_Platform)

void Dynamic_Platform::Describe(FieldVisitor& f) {
  f("speed", speed);
  f("pos_Finish", pos_Finish);
}

void Dynamic_Platform::OnTriggerEnter(Collider& other) {
  // The body's object is the car even while the platform carries it as a child.
  GameObject* root = QualifyingCar::RootOf(other);
  if (!QualifyingCar::Is(root)) return;
  player = root->transform;
  fui = root->GetComponent<StepInterpolation>();
  if (fui) fui->SetEnabled(false);
  root->transform->SetParent(transform);
  isMove = true;
}

void Dynamic_Platform::OnTriggerExit(Collider& other) {
  GameObject* root = QualifyingCar::RootOf(other);
  if (!QualifyingCar::Is(root, false)) return;
  // A car that has meanwhile been given another parent keeps it.
  if (root->transform->Parent() == transform) root->transform->SetParent(nullptr);
  if (fui) {
    fui->SetEnabled(true);
    Log::Error("StepInterpolation true");
  }
}

void Dynamic_Platform::Update() {
  if (isMove) {
    const Vector3 next = Vector3::MoveTowards(transform->Position(), pos_Finish, speed * Time::deltaTime);
    Rigidbody* body = gameObject->GetComponent<Rigidbody>();
    if (body != nullptr && body->isKinematic) {
      body->MovePosition(next);
    } else {
      transform->SetPosition(next);
    }
  }
  // Within 1 unit of the target the smoother comes back on even with the car still aboard.
  if (Vector3::Distance(transform->Position(), pos_Finish) < 1 && fui) fui->SetEnabled(true);
}
