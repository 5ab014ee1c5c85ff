/*
 * Runs one car of a race, either driven on this device or shown as a copy of the other device's
 * car; IsLocal picks the path. BindView connects the car to its network view. From then on an
 * owner's ticks write its pose and wheels, while a copy's ticks store them as targets that
 * RemoteStep approaches frame by frame. ToGame starts the race and Finish ends it; between them
 * Bang holds a local car and Respawn releases it. Looks come from a text record through SetupCar,
 * and strength from SetupFromMPData followed by SetupDriver.
 */
#include "multiplayer/MP_Car.h"

#include "multiplayer/CarStateStream.h"
#include "run/CarSlip.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/ColorData.h"
#include "core/DriverData.h"
#include "core/EmojiData.h"
#include "core/FlagData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/UpgradeData.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Nitro.h"
#include "multiplayer/MP_Smiles.h"
#include "multiplayer/MP_Sync.h"
#include "platform/engine/ContentLoader.h"
#include "platform/render.h"
#include "run/StepInterpolation.h"
#include "multiplayer/MP_Scene.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rooms.h"
#include "platform/vehicle.h"
#include "run/StepInterpolation.h"
#include "platform/vehicle/VehicleWheel.h"
#include "run/VehicleRules.h"

#include <algorithm>
#include <cmath>

// Delayed steps are started by name through Invoke, so each name used there needs its entry here.
MP_Car::MP_Car() {
  RegisterMethod("Respawn", [this] { Respawn(); });
  RegisterMethod("HoldAfterFinish", [this] { SetKinematic(true); });
  RegisterMethod("FixedInterpolationEnable", [this] { FixedInterpolationEnable(); });
  RegisterMethod("SetupFlagInvoke", [this] { SetupFlagInvoke(); });
  RegisterMethod("SetupCarInvoke", [this] { SetupCarInvoke(); });
  RegisterMethod("SendSmileHello", [this] { SendSmileHello(); });
  RegisterMethod("SetCanSendSmile", [this] { SetCanSendSmile(); });
  RegisterMethod("SetKinematicOff", [this] { SetKinematicOff(); });
  // The bot's second hold; once its race began ToGame decides.
  RegisterMethod("SetKinematicOn", [this] {
    if (!isTime) SetKinematic(true);
  });
}

void MP_Car::Update() {
  if (isTime) time += Time::deltaTime;
  // The race runs once the race times run (ToGame).
  RemoteStep(Time::deltaTime, isTime || isFinish);
  if (isTime) BotStep();
  // The flag starts false and is first raised by the call that SendSmileHello schedules, so the
  // greeting comes before any situation emoji. SendSmileSituation lowers it at once, which stops
  // this line from sending on every frame.
  if (isTime && isBot && IsLocal() && isCanSendSmile) SendSmileSituation();
}

void MP_Car::SetKinematic(bool held) {
  if (auto* body = gameObject->GetComponent<Rigidbody>()) body->SetKinematic(held);
}

namespace {
void EnableDriving(GameObject* car, bool on) {
  if (auto* controller = car->GetComponent<VehicleController>()) controller->SetEnabled(on);
}
}  // namespace

void MP_Car::Start() {
  // The point is an object of its own, so it can glide along the track independently of the car.
  // OnDestroy therefore has to destroy it separately.
  GameObject* point = GameObject::Create(gameObject->name + " projection");
  point->transform->SetPosition(transform->Position());
  carProjection = point->transform;
  if (!Rooms::Get().InRoom()) {
    // The showroom: nobody races this car.
    if (view) {
      // The handler is removed first because BindView(nullptr) clears `view` and returns before it
      // reaches any handler. With no view left, IsLocal is true and the car counts as driven here.
      view->onSerialize = nullptr;
      BindView(nullptr);
    }
    SetKinematic(false);
    return;
  }
  if (!IsLocal()) {
    EnableDriving(gameObject, false);
    SetKinematic(true);
    return;
  }
  Invoke("SetKinematicOff", 1);
}

void MP_Car::OnDestroy() {
  if (carProjection) Object::Destroy(carProjection->gameObject);
  carProjection = nullptr;
}

// For a bot the sequence after Start is: released at 1 s, held again at 2 s. If ToGame has run by
// then, the registered SetKinematicOn does nothing and the bot stays free.
void MP_Car::SetKinematicOff() {
  SetKinematic(false);
  if (isBot) Invoke("SetKinematicOn", 1);
}

void MP_Car::ToGame() {
  SetKinematic(!IsLocal());
  EnableDriving(gameObject, true);
  isFinish = false;
  isTime = true;
  // StuckStep measures its first distance from here, so movement before the race does not count.
  posPrev = transform->Position();
  if (isBot && IsLocal()) Invoke("SendSmileHello", float(Random::Range(1, 3)));
}

namespace {
// Picks one of the two texts with equal chance. Without a controller or its events nothing is
// sent, but the callers' timers still go on.
void SendSmile(const MP_Car& car, const char* a, const char* b) {
  const MP_Controller* race = MP_Controller::instance;
  if (!race || !race->mp_Events) return;
  race->mp_Events->Send_Smile(std::to_string(car.viewID), Random::Range(0, 2) == 0 ? a : b);
}
}  // namespace

void MP_Car::SendSmileHello() {
  SendSmile(*this, "1", "2");
  // The range leaves out its upper end, so 1, 2 or 3 seconds pass before the first situation
  // emoji.
  Invoke("SetCanSendSmile", float(Random::Range(1, 4)));
}

void MP_Car::SendSmileSituation() {
  isCanSendSmile = false;
  const MP_Controller* race = MP_Controller::instance;
  // Progress is compared along x: a bot at x 40 with the player at x 55 is behind. With no
  // player's car to compare, the bot counts as not behind.
  const bool behind = race && race->car_my && transform->Position().x < race->car_my->transform->Position().x;
  if (behind) SendSmile(*this, "4", "5");
  else SendSmile(*this, "1", "2");
  Invoke("SetCanSendSmile", float(Random::Range(5, 15)));
}

void MP_Car::SetupEmojis(const std::shared_ptr<EmojiData>& set) {
  emojiData = set;
  if (auto* smiles = gameObject->GetComponent<MP_Smiles>(); smiles && set) smiles->Setup(*set);
}

void MP_Car::Finish() {
  // Update passes this flag to RemoteStep as "in game", so a finished copy keeps following its
  // owner instead of being put back at its lane's start.
  isFinish = true;
  isTime = false;
  if (IsLocal()) Invoke("HoldAfterFinish", 2);
  if (auto* controller = gameObject->GetComponent<VehicleController>()) controller->engineRunning = false;
}

void MP_Car::Bang() {
  // Every device shows the bang; only the owner takes the car off the track.
  if (!explosion.empty() && ContentLoader::TemplateExists(explosion)) {
    const Vector3 p = transform->Position();
    const Quaternion r = transform->Rotation();
    if (GameObject* effect = ContentLoader::InstantiateTemplate(explosion, &p, &r, nullptr)) Object::Destroy(effect, 3);
  }
  // The effect above plays on each call, but a car already waiting for its respawn is not banged
  // again, so only one respawn is scheduled.
  if (!IsLocal() || isBang) return;
  isBang = true;
  SetKinematic(true);
  EnableDriving(gameObject, false);
  // Smoothing stays off for about two seconds: Respawn runs 1 s after the bang and schedules
  // FixedInterpolationEnable another 1 s later.
  if (auto* smoothing = gameObject->GetComponent<StepInterpolation>()) smoothing->SetEnabled(false);
  Invoke("Respawn", 1);
}

void MP_Car::FixedInterpolationEnable() {
  if (auto* smoothing = gameObject->GetComponent<StepInterpolation>()) smoothing->SetEnabled(true);
}

void MP_Car::Respawn() {
  // A direct call made while a delayed one is pending must not be followed by a second jump.
  CancelInvoke("Respawn");
  SetKinematic(true);
  const MP_Scene* scene = MP_Scene::instance;
  // A bot is local too, yet it races in the opponent's lane, so being local is not enough to
  // choose the player's lane.
  const bool own = IsLocal() && !isBot;
  const Transform* lane = scene ? (own ? scene->respawn_my.Get() : scene->respawn_enemy.Get()) : nullptr;
  // Without a checkpoint passed yet the car goes back to its lane's start.
  const Transform* at = checkPoint ? checkPoint.Get() : lane;
  if (at) {
    // With a checkpoint at (120, 3, 0) and a lane at z 4 the car lands at (120, 5, 4). At the
    // lane's own start nothing is added to the height.
    Vector3 p{at->Position().x, at->Position().y + (checkPoint ? 2.0f : 0.0f), lane ? lane->Position().z : at->Position().z};
    transform->SetPositionAndRotation(p, lane ? lane->Rotation() : transform->Rotation());
    StepInterpolation::TeleportedOn(gameObject);
  }
  SetKinematic(false);
  // Sent back at rest: the speed the car was banged at does not carry over to its checkpoint.
  if (auto* body = gameObject->GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3{});
    body->SetAngularVelocity(Vector3{});
  }
  EnableDriving(gameObject, true);
  isBang = false;
  Invoke("FixedInterpolationEnable", 1);
}

// Samples movement once per stuckTimeMax while the car is not stuck, then watches every frame once
// it is. With the defaults, 3 units covered in 10 s return 1, and the car is free again when it is
// 5 units from that spot. A sample that finds normal movement also returns -1, even if the car was
// never stuck.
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
  // On the frame that sets isStuck, posPrev has just become the present position, so the distance
  // is 0 and the result 1 survives this check.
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
  // The sync is updated before the null check below, so unbinding the car also takes the view away
  // from its sync.
  sync = gameObject->GetComponent<MP_Sync>();
  if (sync) {
    sync->view = bound;
    sync->steppedByCar = true;  // the car's frame step decides when it moves the car
  }
  if (!bound) return;
  // The first received tick takes this as its previous position, so the first glide starts where
  // the car stands and not at the world's origin.
  targetPosition = transform->Position();
  targetRotation = transform->Rotation();
  bound->onSerialize = [self = Ref<MP_Car>(this)](SerializeStream& stream) {
    if (!self) return;
    // OnPhotonSerializeView reports a rejected state only by raising this count. Writing never
    // changes it, so on the owner the sync's data always follows the car's.
    const int dropped = self->droppedStates;
    self->OnPhotonSerializeView(stream);
    // The sync's position comes after the car's state; a dropped tick carries none.
    if (self->sync && self->droppedStates == dropped)
      self->sync->OnPhotonSerializeView(stream, MP_Sync::ArrivalTime());
  };
}

namespace {
// A NaN stored as a target would pass through Lerp into the transform and stay there, so each axis
// must be finite and within 100000 units.
bool Sane(Vector3 v) {
  for (float c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::fabs(c) > 1e5f) return false;
  return true;
}
bool Sane(Quaternion q) {
  for (float c : {q.x, q.y, q.z, q.w})
    if (!std::isfinite(c)) return false;
  // A rotation of almost zero length has no direction to turn toward. Unit length is not required
  // here.
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) >= 1e-3f;
}
}  // namespace

void MP_Car::OnPhotonSerializeView(SerializeStream& stream) {
  if (stream.IsWriting()) {
    // The order written is the order read below: position, rotation, drift, then one position and
    // rotation pair per wheel. Both branches must change together.
    stream.SendNext(transform->Position());
    stream.SendNext(transform->Rotation());
    const CarSlip* slip = GetComponent<CarSlip>();
    stream.SendNext(slip != nullptr && slip->isDirtDrift);
    // Each wheel model's local pose, in the controller's wheel order.
    for (const Transform* model : WheelModels()) {
      // A wheel without a model still sends a pair, so the wheels after it keep their index on the
      // receiving side.
      stream.SendNext(model ? model->LocalPosition() : Vector3{});
      stream.SendNext(model ? model->LocalRotation() : Quaternion{});
    }
    return;
  }
  // Saved before the new state replaces it, because MoveProjection glides from here to the new
  // target.
  m_networkPosition_Old = targetPosition;
  // The other device's state: read whole, checked, then applied.
  const auto position = stream.ReceiveNext<Vector3>();
  const auto rotation = stream.ReceiveNext<Quaternion>();
  const auto drift = stream.ReceiveNext<bool>();
  // The missing-value tests come first, so the values are only dereferenced when present. The
  // count rises inside the log condition: drops 1 to 5 are logged, then 100, 200 and so on. The
  // earlier target stays in force.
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
  if (CarSlip* slip = GetComponent<CarSlip>()) CarStateStream::ApplyToRemote({p, *rotation, *drift}, *slip);
  hasTarget = true;
  // The wheels, as many as this copy has: a short or mistyped tail keeps what came.
  wheelsPoses.clear();
  wheelsRotes.clear();
  for (size_t i = 0; i < WheelModels().size(); ++i) {
    const auto pose = stream.ReceiveNext<Vector3>();
    const auto turn = pose ? stream.ReceiveNext<Quaternion>() : std::nullopt;
    // If the third pair is bad, the first two are kept and RemoteStep moves just those wheels.
    // Both lists grow together, so checking the length of one covers the other.
    if (!pose || !turn || !Sane(*pose) || !Sane(*turn)) break;
    wheelsPoses.push_back(*pose);
    wheelsRotes.push_back(*turn);
  }
  MoveProjection();
}

void MP_Car::MoveProjection() {
  const MP_Scene* scene = MP_Scene::instance;
  // If no glide has ever started, `projected` is still false and RemoteStep aims straight at
  // targetPosition.
  if (!carProjection || !scene || !scene->respawn_enemy) return;
  const float lane = scene->respawn_enemy->Position().z;
  const Vector3 from{m_networkPosition_Old.x, m_networkPosition_Old.y, lane};
  // With x going from 10 to 14, the point passes 12 after 0.125 s and arrives after 0.25 s.
  const Vector3 to{targetPosition.x, targetPosition.y, lane};
  // A new tick replaces the running glide where it stands.
  Tween::Move("MoveMP", from, to, projectionSeconds)
      .SetEase(Ease::Linear)
      .OnUpdate([point = carProjection](Vector3 p) {
        if (point) point->SetPosition(p);
      })
      .SetOwner(this);
  projected = true;
}

std::vector<Transform*> MP_Car::WheelModels() const {
  std::vector<Transform*> models;
  if (const auto* controller = gameObject->GetComponent<VehicleController>())
    for (const auto& wheel : controller->wheels) models.push_back(wheel ? wheel->wheelModel.Get() : nullptr);
  return models;
}

void MP_Car::RemoteStep(float dt, bool inGame) {
  if (IsLocal()) return;
  if (!inGame) {
    const MP_Scene* scene = MP_Scene::instance;
    if (!scene || !scene->respawn_enemy) return;
    if (sync) sync->Step(dt);  // the height the other car stands at
    const Vector3 start = scene->respawn_enemy->Position();
    // Only x and z are pinned to the start; the height stays as the sync has just left it.
    transform->SetPosition(Vector3{start.x, transform->Position().y, start.z});
    return;
  }
  if (!hasTarget) return;
  // At dt 0.02 and the default speed of 12 the copy covers 0.24 of the gap. At dt 0.1 the product
  // is 1.2, and the cap stops it from overshooting.
  const float f = std::min(1.0f, dt * lerpSpeed);
  const Vector3 goal = projected && carProjection ? carProjection->Position() : targetPosition;
  const Vector3 p = Vector3::Lerp(transform->Position(), goal, f);
  const Quaternion r = Quaternion::Slerp(transform->Rotation(), targetRotation, f);
  transform->SetPositionAndRotation(p, r);
  const std::vector<Transform*> models = WheelModels();
  for (size_t i = 0; i < models.size() && i < wheelsPoses.size(); ++i) {
    if (!models[i]) continue;
    models[i]->SetLocalPosition(Vector3::Lerp(models[i]->LocalPosition(), wheelsPoses[i], f));
    models[i]->SetLocalRotation(Quaternion::Slerp(models[i]->LocalRotation(), wheelsRotes[i], f));
  }
}

// Compares the ground's normal with the car's forward direction. Driving along the ground gives 90
// degrees and so throttle, on a slope as well; with the nose 40 degrees above the surface the
// angle is 50, and the bot brakes.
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
  // The result is fed back as `last` on the next frame, so with no ground within 100 units the
  // pedal stays as it was. A zero from a no-torque zone is remembered in the same way.
  botGas = BotGasRule(found, hit.normal, transform->Forward(), botGas, isCanTorque);
  if (auto* controller = gameObject->GetComponent<VehicleController>()) {
    // The signed pedal becomes two non-negative inputs: -1 gives throttle 0 and brake 1.
    controller->throttleInput = botGas > 0 ? botGas : 0;
    controller->brakeInput = botGas < 0 ? -botGas : 0;
  }
}

void MP_Car::SetupAsPlayer() {
  // A remote copy must not take over the shared rules instance or become the current vehicle.
  if (!IsLocal()) return;
  if (auto* rules = gameObject->GetComponent<VehicleRules>()) VehicleRules::instance = rules;
  if (auto* controller = gameObject->GetComponent<VehicleController>()) controller->SetAsCurrent();
}

void MP_Car::SetupAsBot(const std::string& carName, VehicleRules* rules) {
  isBot = true;
  if (rules != nullptr) rules->isBot = true;
  // The bot drives the car as it comes: its record has no levels, so it gets no
  // engine set-up and no nitro uses; only the random look of the text is used.
  carInfo = std::make_shared<CarInfo>(carName, 0, 0, 0, 0, "0", "0", "0", "0");
  SetupCar(carInfo->GetRandomInfoAsString(), false);
}

void MP_Car::SetupCar(const std::string& text, bool isLoad) {
  if (text.empty()) {
    if (isLoad && carInfo) carInfo = PlayerInfo::GetCarProgress(carInfo->carName, true);
    SetupFlag(carInfo ? carInfo->flag_curr : nullptr);
    SetupColor(carInfo && carInfo->color_curr ? carInfo->color_curr.get() : nullptr);
    return;
  }
  setupText = text;
  const std::vector<std::string> tokens = TextTokens::Split(text, ' ');
  // Token 6 is the highest index read below, hence at least seven tokens.
  if (tokens.size() < 7) {
    // Another device's text: too short to name a flag and a paint.
    Log::Warning("MP_Car: a car record of {} tokens has no flag or paint", tokens.size());
    // Cleared as well, so a SetupFlagInvoke still pending from an earlier record does not bring
    // the old flag back.
    flagData = nullptr;
    SetupFlag(nullptr);
    SetupColor(nullptr);
    return;
  }
  AllData* data = AllData::Instance;
  flagData = data && tokens[5] != "0" ? data->GetFlag(tokens[5]) : nullptr;
  // The delayed call takes no argument and reads flagData when it fires, so a newer record
  // arriving within that second decides the flag.
  Invoke("SetupFlagInvoke", 1);
  const auto colour = data && tokens[6] != "0" ? data->GetColor(tokens[6]) : nullptr;
  SetupColor(colour.get());
}

void MP_Car::SetupFlagInvoke() {
  if (flagGO) {
    flagGO->SetActive(true);
    flagGO->SetActive(false);
  }
  SetupFlag(flagData);
}

void MP_Car::SetupFlag(const std::shared_ptr<FlagData>& flag) {
  if (flagGO) flagGO->SetActive(flag != nullptr);
  // Hiding the flag leaves its last texture in place; only a real flag replaces it.
  if (flag && flagMesh) flagMesh->GetMaterial().SetTexture("_MainTex", flag->texture);
}

void MP_Car::SetupColor(const ColorData* colour) {
  if (carMesh) carMesh->GetMaterial().SetColor("_Color", colour ? colour->color : colorDefault);
}

void MP_Car::SetupCarInvoke() {
  const MP_Controller* race = MP_Controller::instance;
  if (race && !race->enemy_setupCar.empty()) return SetupCar(race->enemy_setupCar, false);
  Invoke("SetupCarInvoke", 1);
}

float MP_Car::EngineLimit(int base, float valKoef, int level) {
  // Base 5000, share 0.05 and level 3 give 15000, then 750, so the limit is 5750. Level 0 leaves
  // the base unchanged.
  const int product = base * level;  // a whole number before the share
  return float(base) + valKoef * float(product);
}

// Assigns the limits outright, so repeating it is harmless by itself. It has to run before
// SetupDriver: run afterwards it would wipe out the driver's bonuses, and SetupDriver would refuse
// to add them again.
void MP_Car::SetupFromMPData() {
  auto* controller = gameObject->GetComponent<VehicleController>();
  const AllData* data = AllData::Instance;
  if (!controller || !carData || !carInfo || !data) return;
  if (data->upgradeEngine) controller->maxEngineRPM = EngineLimit(carData->engineBase, data->upgradeEngine->valKoef, carInfo->engine);
  if (data->upgradeSpeed) controller->maxspeed = EngineLimit(carData->speedBase, data->upgradeSpeed->valKoef, carInfo->speed);
}

void MP_Car::SetupDriver(const std::shared_ptr<DriverData>& driver) {
  // The bonuses add to the car's values: a repeated set-up must not stack them.
  if (!driver || driverData) return;
  // This doubles as the "already applied" mark, so a different driver passed later is ignored too.
  driverData = driver;
  if (auto* controller = gameObject->GetComponent<VehicleController>()) {
    controller->maxEngineRPM += driver->change_Engine;
    controller->maxspeed += driver->change_Speed;
  }
  if (auto* nitro = gameObject->GetComponent<MP_Nitro>()) nitro->timerApply_Max += driver->change_Nitro;
}

void MP_Car::Describe(FieldVisitor& f) {
  f("hasNetworkView", hasNetworkView);
  f("viewIsMine", viewIsMine);
  f("viewID", viewID);
  f("isFinish", isFinish);
  f("isBot", isBot);
  f("lerpSpeed", lerpSpeed);
  f("isCanTorque", isCanTorque);
  f("flagGO", flagGO);
  f("flagMesh", flagMesh);
  f("carMesh", carMesh);
  f("explosion", explosion);
}

DUSTLINE_COMPONENT(MP_Car)
