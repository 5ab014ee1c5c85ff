/*
 * Turns trigger contacts into the end of a daily run or a passed gate. In Football only a ball in
 * a finish trigger counts; in other modes the object's root must carry the player tag. A finish
 * goes through Finishing to the service, which accepts only the first end of a run.
 */
#include "career/DailyMode_Checkpoint.h"

#include "career/DailyModeController.h"
#include "career/DailyMode_LevelController.h"
#include "platform/physics.h"
#include "run/Ball.h"

DUSTLINE_COMPONENT(DailyMode_Checkpoint)

void DailyMode_Checkpoint::Describe(FieldVisitor& f) {
  f("isFinish", isFinish);
  f("isFall", isFall);
  f("tagCurr", tagCurr);
}

void DailyMode_Checkpoint::Finishing() {
  isPassed = true;
  if (DailyMode_LevelController* level = DailyMode_LevelController::instance) level->checkpoint = this;
  if (DailyModeController* service = DailyModeController::instance) service->Finish(FinishType::Finish);
}

void DailyMode_Checkpoint::OnTriggerEnter(Collider& other) {
  DailyModeController* service = DailyModeController::instance;
  const DailyModeData* today = service != nullptr ? service->TodayData() : nullptr;
  if (today != nullptr && today->mode == DailyModeType::Football) {
    // Only the ball scores, and only in a goal: the car drives through, and a ball
    // lost into a fall zone wins nothing.
    if (isFinish && other.gameObject->GetComponentInParent<Ball>() != nullptr) Finishing();
    return;
  }
  // The collider hit may be a wheel or another child part, so the tag is read from the top of its
  // hierarchy.
  const Transform* root = other.transform->Root();
  if (root == nullptr || !root->gameObject->CompareTag("Player")) return;
  if (isFinish) {
    Finishing();
  } else if (!isFall) {
    // A passed gate becomes the level's current checkpoint; a fall zone must not replace it.
    isPassed = true;
    if (DailyMode_LevelController* level = DailyMode_LevelController::instance) level->checkpoint = this;
  }
}
