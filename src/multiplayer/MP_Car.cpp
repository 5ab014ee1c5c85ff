#include "multiplayer/MP_Car.h"

#include "core/CarInfo.h"
#include "multiplayer/MP_Scene.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rooms.h"
#include "platform/vehicle.h"
#include "run/StepInterpolation.h"
#include "run/VehicleRules.h"

#include <algorithm>
#include <cmath>

MP_Car::MP_Car() {
  RegisterMethod("Respawn", [this] { Respawn(); });
  RegisterMethod("HoldAfterFinish", [this] { SetKinematic(true); });
}

void MP_Car::Update() {
  if (isTime) time += Time::deltaTime;
  // The race runs once the race times run (ToGame).
  RemoteStep(Time::deltaTime, isTime || isFinish);
  if (isTime) BotStep();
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
    StepInterpolation::TeleportedOn(gameObject);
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

void MP_Car::BindView(const std::shared_ptr<NetworkView>& bound) {
  view = bound;
  hasNetworkView = bound != nullptr;
  viewIsMine = !bound || bound->IsMine();
  viewID = bound ? bound->ViewID() : 0;
  // The other player's copy is placed from the car stream, not by the physics:
  // a frame smoother would put it back to its last step's pose before each step.
  if (!viewIsMine)
    if (auto* smoother = gameObject->GetComponent<StepInterpolation>()) smoother->SetEnabled(false);
  if (!bound) return;
  targetPosition = transform->Position();
  targetRotation = transform->Rotation();
  bound->onSerialize = [self = Ref<MP_Car>(this)](SerializeStream& stream) {
    if (self) self->OnPhotonSerializeView(stream);
  };
}

namespace {
bool Sane(Vector3 v) {
  for (float c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::fabs(c) > 1e5f) return false;
  return true;
}
bool Sane(Quaternion q) {
  for (float c : {q.x, q.y, q.z, q.w})
    if (!std::isfinite(c)) return false;
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) >= 1e-3f;
}
}  // namespace

void MP_Car::OnPhotonSerializeView(SerializeStream& stream) {
  if (stream.IsWriting()) {
    stream.SendNext(transform->Position());
    stream.SendNext(transform->Rotation());
    stream.SendNext(false);  // no dirt-drift effect on race cars yet
    return;
  }
  // The other device's state: read whole, checked, then applied.
  const auto position = stream.ReceiveNext<Vector3>();
  const auto rotation = stream.ReceiveNext<Quaternion>();
  const auto drift = stream.ReceiveNext<bool>();
  if (!position || !rotation || !drift || !Sane(*position) || !Sane(*rotation)) {
    // Logged for the first few and then every hundredth, so a flood cannot fill the log.
    if (droppedStates++ < 5 || droppedStates % 100 == 0)
      Log::Warning("MP_Car: dropped a malformed state of view {} ({} so far)", viewID, droppedStates);
    return;
  }
  Vector3 p = *position;
  // The copy always drives in the opponent's lane, whatever lane the other device uses.
  if (MP_Scene::instance && MP_Scene::instance->respawn_enemy) p.z = MP_Scene::instance->respawn_enemy->Position().z;
  targetPosition = p;
  targetRotation = *rotation;
  remoteDirtDrift = *drift;
  hasTarget = true;
}

void MP_Car::RemoteStep(float dt, bool inGame) {
  if (IsLocal() || !hasTarget || !inGame) return;
  const float f = std::min(1.0f, dt * lerpSpeed);
  const Vector3 p = Vector3::Lerp(transform->Position(), targetPosition, f);
  const Quaternion r = Quaternion::Slerp(transform->Rotation(), targetRotation, f);
  transform->SetPositionAndRotation(p, r);
}

float MP_Car::BotGasRule(bool hit, Vector3 normal, Vector3 forward, float last, bool canTorque) {
  if (!canTorque) return 0;
  if (!hit) return last;
  return Vector3::Angle(normal, forward) > 60 ? 1.0f : -1.0f;
}

void MP_Car::BotStep() {
  if (!isBot || !IsLocal()) return;
  RaycastHit hit;
  // Layer 11 holds the mines; the bot looks through them at the ground.
  const int mask = PhysicsLayers::DefaultRaycastLayers & ~(1 << 11);
  const bool found = Physics::Raycast(transform->Position(), Vector3{0, -1, 0}, hit, 100, mask);
  botGas = BotGasRule(found, hit.normal, transform->Forward(), botGas, isCanTorque);
  if (auto* controller = gameObject->GetComponent<VehicleController>()) {
    controller->throttleInput = botGas > 0 ? botGas : 0;
    controller->brakeInput = botGas < 0 ? -botGas : 0;
  }
}

void MP_Car::SetupAsPlayer() {
  if (!IsLocal()) return;
  if (auto* rules = gameObject->GetComponent<VehicleRules>()) VehicleRules::instance = rules;
  if (auto* controller = gameObject->GetComponent<VehicleController>()) controller->SetAsCurrent();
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
  f("lerpSpeed", lerpSpeed);
  f("isCanTorque", isCanTorque);
}

DUSTLINE_COMPONENT(MP_Car)
