/*
 * Turns a trigger contact into progress or the end of a run. The trigger callback works out who
 * entered and hands over to Enter, which first lets a quest object complete, then filters for an
 * armed checkpoint, the player and a run still going. What remains ends the run or not according
 * to the flags, and the result goes to the level, the replay, the camera, the saved progress and
 * the current location. The active flag is the shared switch: Enter clears it, and SetActiveTrue
 * or the checkpoint tracker sets it again.
 */
#include "run/CheckPoint.h"

#include "career/LocationChecker.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "online/AnalyticEvents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/CameraController.h"
#include "run/HeadController.h"
#include "run/HealthController.h"
#include "run/LevelController.h"
#include "run/ReplayController.h"
#include "run/VehicleRules.h"

#include <algorithm>

DUSTLINE_COMPONENT(CheckPoint)

CheckPoint::CheckPoint() { RegisterMethod("SetActiveTrue", [this] { SetActiveTrue(); }); }

void CheckPoint::Describe(FieldVisitor& f) {
  f("EndArea", EndArea);
  f("Fall", Fall);
  f("active", active);
  f("isFinish", isFinish);
  f("id", id);
}

void CheckPoint::Start() {
  if (isFinish && LevelController::instance) LevelController::instance->finish = transform->Position();
}

void CheckPoint::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject;
  Rigidbody* body = other.AttachedRigidbody();
  // The body's object stands for the car even when the car hangs under another object; the top of
  // the hierarchy is the fallback for colliders without a body. Layer and tag still come from the
  // collider's own object.
  GameObject* root = body != nullptr ? body->gameObject : go->transform->Root()->gameObject;
  Enter(go, root, go->layer, go->CompareTag("Player"));
}

void CheckPoint::Enter(GameObject* other, GameObject* root, int layer, bool isPlayer) {
  if (layer == kIgnoredLayer) return;
  Log::Debug("CheckPoint {}: active {}, entered by {}", Name(), active, other != nullptr ? other->name : "?");
  if (active) {
    // A pushed object or the cargo completes its quest here; it needs no player tag.
    if (other != nullptr) {
      if (HealthController* hc = other->GetComponent<HealthController>()) hc->Finish();
    }
    // Skipped when both are the same object, so one entry does not finish the same quest twice.
    if (root != nullptr && root != other) {
      if (HealthController* hc = root->GetComponent<HealthController>()) hc->Finish();
    }
  }
  if (!isPlayer || !active) return;

  LevelController* level = LevelController::instance;
  // Once the attempt has ended nothing on the track changes its outcome.
  if (level != nullptr && level->IsRunEnded()) return;

  // EndArea outranks Fall, and isFinish alone ends nothing: EndArea without isFinish gives
  // EndOfTrack, isFinish without EndArea or Fall gives None.
  const RunEnd why = EndArea ? (isFinish ? RunEnd::Finish : RunEnd::EndOfTrack) : (Fall ? RunEnd::Fall : RunEnd::None);
  // A refused end leaves before active is cleared, so the checkpoint stays armed and nothing below
  // is recorded.
  if (why != RunEnd::None && level != nullptr && !level->TryEndRun(why)) return;

  if (level != nullptr) level->isFinish = isFinish;
  if (!Fall && ReplayController::instance) ReplayController::instance->SetCheckpoint(id);
  active = false;

  LocationsController* locations = LocationsController::instance;
  const LocationData* location =
      locations != nullptr && locations->locationCurr ? locations->locationCurr->locationData.get() : nullptr;

  if (EndArea) {
    if (CameraController::instance) CameraController::instance->finish = true;
    if (level != nullptr && level->countCrash == 0) {
      Log::Debug("EndNoCrash");
      // A crash-free end adds one to a counter kept per scene: for a scene named Hill with 2
      // stored, HillEndTaskprogress becomes 3.
      const std::string key = SceneManager::GetActiveScene().name + "EndTaskprogress";
      ProgressStore::SetInt(key, ProgressStore::GetInt(key, 0) + 1);
      ProgressStore::Save();
    }
    if (level != nullptr) {
      level->EndFuel(true);
      level->whyEnd = "finish";
    }
    if (location != nullptr && LocationChecker::instance != nullptr) LocationChecker::instance->FinishGame();
    if (isFinish) {
      // Nothing after the finish counts as a crash.
      if (VehicleRules::instance) {
        if (HeadController* head = VehicleRules::instance->gameObject->GetComponentInChildren<HeadController>(true)) {
          head->SetEnabled(false);
        }
      }
      if (ReplayController::instance) ReplayController::instance->SetRecord(false);
      if (CameraController::instance && CameraController::instance->finishParticles) {
        CameraController::instance->finishParticles->SetActive(true);
      }
      if (location != nullptr && !location->bestTime_Reward_Car.empty()) {
        const auto& available = PlayerInfoOffline::cars;
        if (std::find(available.begin(), available.end(), location->bestTime_Reward_Car) == available.end()) {
          ProgressStore::SetBool(location->bestTime_Reward_Car, true);
          if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Car(location->bestTime_Reward_Car, "loc_task");
        }
      }
    }
    // After the quest's judgement and panel: the locations service keeps how this end went.
    if (locations != nullptr) {
      locations->locationLast = {location != nullptr ? location->Id : "", isFinish,
                                 level != nullptr && level->isFinishQuest, true};
    }
    // Returning here keeps a zone with both EndArea and Fall from also being booked as a crash.
    return;
  }
  if (Fall) {
    if (level != nullptr) {
      level->EndFuel(false);
      level->whyEnd = "crash";
    }
    if (AnalyticEvents::instance != nullptr && location != nullptr) AnalyticEvents::instance->Location(location->Id, "fail", 0);
    Log::Debug("crash");
  }
}
