/*
 * Runs a lift that takes a car from its base to its top. Enter latches the first vehicle, zeroes
 * its inputs and schedules Move for a second later; Move tweens the lift upwards, and Restart
 * brings it down and re-arms it. Both tweens share one name and write through Place, so a ride and
 * a way down replace one another. MoveFinishCar, registered to be called by name, gives the car
 * back its controls and physics and forgets it.
 */
#include "run/Elevator.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/MobileInputController.h"
#include "run/StepInterpolation.h"

#include <atomic>

DUSTLINE_COMPONENT(Elevator)

namespace {
// Tween names are global: each lift of the process takes its own number, so
// two lifts never stop each other's ride.
std::atomic<int> nextLiftId{0};
}  // namespace

Elevator::Elevator() {
  // Invoke and CancelInvoke below find Move under this name, so the strings must match.
  RegisterMethod("Move", [this] { Move(); });
  RegisterMethod("Restart", [this] { Restart(); });
  RegisterMethod("MoveFinishCar", [this] { MoveFinishCar(); });
}

void Elevator::Describe(FieldVisitor& f) {
  f("time", time);
  f("posY_Finish", posY_Finish);
  f("border", border);
  f("borderRight", borderRight);
}

void Elevator::Start() {
  trigger = gameObject->GetComponent<BoxCollider>();
  id = std::to_string(nextLiftId++);
  pos_Start = transform->Position();
  // The field changes meaning here, from the top's height to the rise: a top at 12 and a start at
  // 2 leave 10. Restart relies on the rise, so this must run once.
  posY_Finish = posY_Finish - pos_Start.y;
  posToMove = pos_Finish = pos_Start + Vector3{0, posY_Finish, 0};
  if (posY_Finish == 0) Log::Error("Elevator {}: its top is at its start height; it never rides", gameObject->name);
}

void Elevator::Place(Vector3 p) {
  // A kinematic body is driven there during the step and pushes what it meets.
  Rigidbody* body = gameObject->GetComponent<Rigidbody>();
  if (body != nullptr && body->isKinematic) {
    body->MovePosition(p);
  } else {
    transform->SetPosition(p);
  }
}

void Elevator::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.AttachedRigidbody();
  Enter(body != nullptr ? body->gameObject : other.gameObject->transform->Root()->gameObject);
}

void Elevator::Enter(GameObject* root) {
  if (root == nullptr || isTriggerEnter) return;
  VehicleController* vehicle = root->GetComponent<VehicleController>();
  if (vehicle == nullptr) return;
  // Further colliders of the same car are ignored from here until Restart.
  isTriggerEnter = true;
  if (border) border->SetActive(true);
  if (borderRight) borderRight->SetActive(true);
  player = root->transform;
  vehicle->throttleInput = 0;
  vehicle->brakeInput = 0;
  rb = root->GetComponent<Rigidbody>();
  Invoke("Move", 1);
}

void Elevator::Move() {
  if (!player) return;
  const float full = Vector3::Distance(pos_Start, pos_Finish);
  if (!(full > 0)) return;  // no rise: logged at Start
  const Vector3 from = transform->Position();
  // Scaled by the distance left, so the average pace stays the same: 5 of a rise of 10 with time 4
  // takes 2 s.
  const float seconds = Vector3::Distance(from, posToMove) / full * time;
  ++rides;
  Log::Debug("Elevator {}: rides up from {:.2f} to {:.2f} in {:.2f} s, the car at ({:.2f}, {:.2f})", gameObject->name,
             from.y, posToMove.y, seconds, player->Position().x, player->Position().y);
  // The callbacks may outlive the lift, so they hold a reference they can test instead of this.
  Ref<Elevator> self = this;
  Tween::Move(TweenName(), from, posToMove, seconds)
      .SetEase(Ease::InOutSine)
      .OnProgress([self](Vector3 p, float progress) {
        if (!self) return;
        self->Place(p);
        // The right barrier opens before the top is reached; OnComplete repeats it in case no
        // update fell in that last tenth.
        if (progress > 0.9f && self->borderRight) self->borderRight->SetActive(false);
      })
      .OnComplete([self] {
        if (!self) return;
        if (self->borderRight) self->borderRight->SetActive(false);
        if (self->player)
          Log::Debug("Elevator {}: at the top, the car at ({:.2f}, {:.2f})", self->gameObject->name,
                     self->player->Position().x, self->player->Position().y);
      })
      .SetOwner(this);
}

void Elevator::Restart() {
  Log::Debug("Restart Elevator");
  isTriggerEnter = false;
  // A boarding less than a second old still has its ride pending; without this the lift would
  // leave again.
  CancelInvoke("Move");
  if (MobileInputController::instance) MobileInputController::instance->SetEnabled(true);
  if (trigger) trigger->SetEnabled(true);
  if (border) border->SetActive(false);
  if (borderRight) borderRight->SetActive(false);
  const Vector3 from = transform->Position();
  // Height comes from the recorded base, so a restart halfway up still goes all the way down.
  const Vector3 bottom{from.x, pos_Start.y, from.z};
  Ref<Elevator> self = this;
  Tween::Move(TweenName(), from, bottom, 0.1f)
      .OnUpdate([self](Vector3 p) {
        if (self) self->Place(p);
      })
      .OnComplete([self, bottom] {
        if (!self) return;
        // The new base is where the way down ends. A kinematic lift reaches its last
        // place only in the next physics step, so its transform still stands a step
        // higher here; taken as the base, every later ride would end above the ledge.
        self->pos_Start = bottom;
        self->posToMove = self->pos_Finish = self->pos_Start + Vector3{0, self->posY_Finish, 0};
      })
      .SetOwner(this);
}

void Elevator::MoveFinishCar() {
  if (player) {
    GameObject* car = player->gameObject;
    if (VehicleController* vehicle = car->GetComponent<VehicleController>()) {
      vehicle->SetEnabled(true);
      if (vehicle->chassis && vehicle->chassis->transform->Parent() != nullptr) {
        if (Rigidbody* holder = vehicle->chassis->transform->Parent()->gameObject->GetComponent<Rigidbody>())
          holder->SetKinematic(false);
      }
    }
    if (StepInterpolation* smoother = car->GetComponent<StepInterpolation>()) smoother->SetEnabled(true);
    if (MobileInputController::instance) MobileInputController::instance->SetEnabled(true);
  }
  if (rb) {
    // Made dynamic first, since a kinematic body does not take a velocity.
    rb->SetKinematic(false);
    rb->SetVelocity(Vector3{});
    rb->SetAngularVelocity(Vector3{});
  }
  player.Reset();
  // Off until Restart, so the car leaving cannot board again.
  if (trigger) trigger->SetEnabled(false);
}
