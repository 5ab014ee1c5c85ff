#include "run/HeadController.h"

#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "online/AnalyticEvents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/BonusController.h"
#include "run/CheckPoint.h"
#include "run/LevelController.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(HeadController)

HeadController::HeadController() { RegisterMethod("ResetCanBang", [this] { ResetCanBang(); }); }

void HeadController::Describe(FieldVisitor& f) { f("control", control); }

void HeadController::Start() {
  trParent = transform->Root();
  rb = trParent->gameObject->GetComponent<Rigidbody>();
  sceneName = SceneManager::GetActiveScene().name;
}

void HeadController::FixedUpdate() { Step(Time::fixedDeltaTime); }

bool HeadController::IsPlayersCar() const {
  // Only the car driven on this device counts flips into the player's tasks;
  // a race's other car and the bot carry their own sensor.
  const VehicleRules* rules = trParent ? trParent->gameObject->GetComponent<VehicleRules>() : nullptr;
  return rules != nullptr && rules == VehicleRules::instance.Get() && !rules->isBot;
}

void HeadController::CountFlip(float qx) {
  if (!control) return;
  if (IsUpsideDown(qx)) {
    topDown = true;
  } else if (topDown && IsUpright(qx)) {
    topDown = false;
    if (!IsPlayersCar()) return;
    ++flips;
    ProgressStore::SetInt("cuvyrocprogress", ProgressStore::GetInt("cuvyrocprogress", 0) + 1);
    ProgressStore::Save();
    isCanAddTrickFlip = true;
  }
}

void HeadController::Crash() {
  LevelController* level = LevelController::instance;
  if (level != nullptr && !level->TryEndRun(RunEnd::Crash)) {
    // The attempt already ended another way: the driver is still stopped.
    control = false;
    wasCrash = true;
    return;
  }
  if (level != nullptr) {
    level->crash = true;
    level->whyEnd = "crash";
  }
  control = false;
  topDown = false;
  LocationsController* lc = LocationsController::instance;
  if (AnalyticEvents::instance != nullptr && lc != nullptr && lc->locationCurr && lc->locationCurr->locationData) {
    AnalyticEvents::instance->Location(lc->locationCurr->locationData->Id, "fail", 0);
  }
  Log::Debug("crash");
  wasCrash = true;
}

void HeadController::HeadHit(bool hit, int layer, GameObject* root) {
  if (!hit) {
    isCollideHead = false;
    return;
  }
  LevelController* level = LevelController::instance;
  const bool ignored = layer == kIgnoredLayerA || layer == kIgnoredLayerB || root == nullptr ||
                       (level != nullptr && level->resultShown) ||
                       root->GetComponentInChildren<CheckPoint>(true) != nullptr;
  if (ignored) {
    isCollideHead = false;
    return;
  }
  if (!isGodMode) Crash();
  isCanAddTrickFlip = false;
  isCollideHead = true;
}

void HeadController::Step(float dt) {
  isGodMode = BonusController::IsBonus("GodMode");
  if (wasCrash) return;
  if (!trParent) trParent = transform->Root();
  if (!trParent) return;

  CountFlip(trParent->Rotation().x);

  LevelController* level = LevelController::instance;
  if (level != nullptr && level->IsActiveAndEnabled()) {
    if (!control) return;
    RaycastHit hit;
    const bool any = Physics::RaycastIgnoring(rb.Get(), transform->Position(), transform->Up(), hit, 0.5f,
                                              PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore);
    GameObject* root = nullptr;
    int layer = 0;
    if (any && hit.gameObject != nullptr) {
      layer = hit.gameObject->layer;
      root = hit.rigidbody != nullptr ? hit.rigidbody->gameObject : hit.gameObject->transform->Root()->gameObject;
    }
    HeadHit(any, layer, root);
    if (wasCrash) return;
  }

  // A flip whose step also had a counted head hit is no trick; the trick
  // detector takes the flip when it exists.
  if (isCanAddTrickFlip) isCanAddTrickFlip = false;

  if (isGodMode) return;

  const float speed = rb ? rb->Velocity().Magnitude() : 0.0f;
  if (topDown && speed < 2) {
    topDownTimer += dt;
    if (topDownTimer > 3) {
      topDownTimer = 0;
      canBangTimer = 0;
      isCanBang = false;
      Invoke("ResetCanBang", 3);
    }
  } else if (topDownTimer > 0) {
    topDownTimer = 0;
  }
  if (canBangTimer < 2) {
    canBangTimer += dt;
    isCanBang = false;
  } else {
    isCanBang = true;
  }
}
