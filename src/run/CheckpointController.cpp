/*
 * Works out how far the car has come and where a continue would put it. Awake and Start gather the
 * checkpoints, Update feeds the car's x to Track, and Track moves curCheckPoint forward along x,
 * telling the level about each step. Re-arming the checkpoints leaves curCheckPoint as it is.
 */
#include "run/CheckpointController.h"

#include "platform/engine.h"
#include "run/CheckPoint.h"
#include "run/LevelController.h"
#include "run/VehicleRules.h"

#include <algorithm>

DUSTLINE_COMPONENT(CheckpointController)

void CheckpointController::Describe(FieldVisitor& f) { f("resp", resp); }

void CheckpointController::Awake() {
  Singleton::Register(instance, this);
  Collect();
  if (!resp) resp = GameObject::FindWithTag("Respawn");
  curCheckPoint = resp;
}

void CheckpointController::Start() {
  // Checkpoints made after this tracker (a generated level) are found too.
  Collect();
}

void CheckpointController::OnDestroy() {
  // Clears the slot just when it still holds this tracker, so another one registered there stays.
  if (instance.Get() == this) instance.Reset();
}

void CheckpointController::Collect() {
  // Both lists are emptied first, since Awake and Start each call this and entries would double.
  checkPoints.clear();
  for (GameObject* go : GameObject::FindGameObjectsWithTag("checkPoint")) checkPoints.push_back(go);
  _checkPoints.clear();
  for (CheckPoint* cp : Object::FindObjectsOfType<CheckPoint>(true)) _checkPoints.push_back(cp);
}

void CheckpointController::ResetCheckPoints() {
  for (auto& cp : _checkPoints) {
    if (cp) cp->active = true;
  }
}

void CheckpointController::Update() {
  if (VehicleRules::instance) Track(VehicleRules::instance->transform->Position().x);
}

void CheckpointController::Track(float carX) {
  for (const auto& object : checkPoints) {
    if (!object || object == curCheckPoint) continue;
    const float x = object->transform->Position().x;
    // Read anew for each object, since a step taken earlier in the walk raises it. With the
    // current one at 10, the car at 50 and objects at 20, 40, 30, the walk takes 20 and 40 and
    // passes over 30.
    const float curX = curCheckPoint ? curCheckPoint->transform->Position().x : -1e30f;
    if (!(carX > x) || !(x > curX)) continue;
    // A tagged object without a checkpoint is not a place to continue from.
    const CheckPoint* cp = object->GetComponent<CheckPoint>();
    if (cp == nullptr) {
      Log::Warning("CheckpointController: {} is tagged checkPoint but has no CheckPoint", object->name);
      continue;
    }
    if (cp->Fall) continue;
    curCheckPoint = object;
    if (LevelController::instance) LevelController::instance->SaveRewardTricksOnCheckpoint(object.Get());
  }
}

void CheckpointController::NumberCheckpoints(GameObject* parent) {
  if (parent == nullptr) return;
  struct Entry {
    CheckPoint* cp;
    float x;
  };
  std::vector<Entry> entries;
  const auto& children = parent->transform->Children();
  for (size_t i = 0; i < children.size(); ++i) {
    CheckPoint* cp = children[i]->gameObject->GetComponent<CheckPoint>();
    if (cp == nullptr) continue;
    cp->id = static_cast<int>(i) + 1;
    entries.push_back({cp, children[i]->Position().x});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  // Replaces the provisional child-order ids: children at x 30, 10, 20 get 3, 1, 2, without gaps
  // for children that have no CheckPoint.
  for (size_t k = 0; k < entries.size(); ++k) entries[k].cp->id = static_cast<int>(k) + 1;
}
