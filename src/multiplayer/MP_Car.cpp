#include "multiplayer/MP_Car.h"

#include "core/CarInfo.h"
#include "multiplayer/MP_Scene.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

MP_Car::MP_Car() {
  RegisterMethod("Respawn", [this] { Respawn(); });
  RegisterMethod("HoldAfterFinish", [this] { SetKinematic(true); });
}

void MP_Car::Update() {
  if (isTime) time += Time::deltaTime;
}

void MP_Car::SetKinematic(bool held) {
  if (auto* body = gameObject->GetComponent<Rigidbody>()) body->SetKinematic(held);
}

namespace {
void EnableDriving(GameObject* car, bool on) {
  if (auto* controller = car->GetComponent<VehicleController>()) controller->SetEnabled(on);
}
}  // namespace

void MP_Car::ToGame() {
  SetKinematic(!IsLocal());
  EnableDriving(gameObject, true);
  isFinish = false;
  isTime = true;
  posPrev = transform->Position();
}

void MP_Car::Finish() {
  isFinish = true;
  isTime = false;
  if (IsLocal()) Invoke("HoldAfterFinish", 2);
  if (auto* controller = gameObject->GetComponent<VehicleController>()) controller->engineRunning = false;
}

void MP_Car::Bang() {
  if (!IsLocal() || isBang) return;
  isBang = true;
  SetKinematic(true);
  EnableDriving(gameObject, false);
  Invoke("Respawn", 1);
}

void MP_Car::Respawn() {
  CancelInvoke("Respawn");
  SetKinematic(true);
  const MP_Scene* scene = MP_Scene::instance;
  const bool own = IsLocal() && !isBot;
  const Transform* lane = scene ? (own ? scene->respawn_my.Get() : scene->respawn_enemy.Get()) : nullptr;
  // Without a checkpoint passed yet the car goes back to its lane's start.
  const Transform* at = checkPoint ? checkPoint.Get() : lane;
  if (at) {
    Vector3 p{at->Position().x, at->Position().y + (checkPoint ? 2.0f : 0.0f), lane ? lane->Position().z : at->Position().z};
    transform->SetPositionAndRotation(p, lane ? lane->Rotation() : transform->Rotation());
  }
  SetKinematic(false);
  EnableDriving(gameObject, true);
  isBang = false;
}

int MP_Car::StuckStep(float dt) {
  const Vector3 now = transform->Position();
  int result = 0;
  if (!isStuck) {
    stuckTimer += dt;
    if (stuckTimer >= stuckTimeMax) {
      stuckTimer = 0;
      const bool stayed = (now - posPrev).Magnitude() < stuckDistanceMin;
      isStuck = stayed;
      result = stayed ? 1 : -1;
      posPrev = now;
    }
  }
  if (isStuck && (now - posPrev).Magnitude() >= stuckDistanceMin) {
    isStuck = false;
    stuckTimer = 0;
    posPrev = now;
    result = -1;
  }
  return result;
}

void MP_Car::SetupAsBot(const std::string& carName, VehicleRules* rules) {
  const CarInfo bot(carName, 0, 0, 0, 0, "0", "0", "0", "0");
  setupText = bot.GetRandomInfoAsString();
  isBot = true;
  if (rules != nullptr) rules->isBot = true;
}

void MP_Car::Describe(FieldVisitor& f) {
  f("hasNetworkView", hasNetworkView);
  f("viewIsMine", viewIsMine);
  f("viewID", viewID);
  f("isFinish", isFinish);
  f("isBot", isBot);
}

DUSTLINE_COMPONENT(MP_Car)
