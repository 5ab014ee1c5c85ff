/*
 * Switches a level's quest objects and counters to match the quest type of the current location,
 * and carries cargo health from one car to the next. SetupQuest hides everything first and then
 * enables what the location asks for. For a continue, SaveQuestTemp has to run while the old car
 * still has its sensor, and SetupQuestLastCP after the new car is in level.car. The saved numbers
 * live in a LocationQuest component on the level's object, so they outlast the car.
 */
#include "run/LocationQuest.h"

#include "career/LocationData.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "run/FlipController.h"
#include "run/HealthController.h"
#include "run/KeyController.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(LocationQuest)

namespace {

// Null means no controller, no chosen location or no data on it; callers treat all three as a run
// without a quest.
const LocationData* CurrentLocation() {
  LocationsController* lc = LocationsController::instance;
  if (lc == nullptr || !lc->locationCurr) return nullptr;
  return lc->locationCurr->locationData.get();
}

GameObject* CarObject(LevelController& level) { return level.car ? level.car->gameObject : nullptr; }

void RemoveCargoSensor(LevelController& level) {
  GameObject* car = CarObject(level);
  if (car == nullptr) return;
  if (HealthController* sensor = car->GetComponent<HealthController>()) Object::Destroy(sensor);
}

// Reuses the car's sensor or adds one, so repeated calls don't stack sensors. Returns null when
// there is no car.
HealthController* CargoSensor(LevelController& level) {
  GameObject* car = CarObject(level);
  if (car == nullptr) return nullptr;
  HealthController* sensor = car->GetComponent<HealthController>();
  return sensor != nullptr ? sensor : car->AddComponent<HealthController>();
}

// A registered instance is reused wherever it sits; only when there is none does the level's
// object get a new one.
template <class T>
T* Counter(LevelController& level) {
  if (T* existing = T::instance) return existing;
  return level.gameObject->AddComponent<T>();
}

void ShowParent(const Ref<GameObject>& parent, bool on) {
  if (parent) parent->SetActive(on);
}

}  // namespace

LocationQuest* LocationQuest::For(LevelController& level) {
  if (LocationQuest* q = level.gameObject->GetComponent<LocationQuest>()) return q;
  return level.gameObject->AddComponent<LocationQuest>();
}

void LocationQuest::SetupQuest(LevelController& level) {
  level.isFinishQuest = false;
  UI_Controller* ui = UI_Controller::instance;
  if (ui != nullptr && ui->go_QuestFinished) ui->go_QuestFinished->SetActive(false);
  // All four parents go off before the switch turns one on, so a restart can't leave another
  // quest's objects visible.
  for (const Ref<GameObject>* parent :
       {&level.questParent_Flips, &level.questParent_HP, &level.questParent_Keys, &level.questParent_Push}) {
    ShowParent(*parent, false);
  }

  const LocationData* location = CurrentLocation();
  // Only an HP quest carries cargo; every other run drives the car without its sensor.
  if (location == nullptr || location->quest_Type != QuestType::HP) RemoveCargoSensor(level);
  if (location != nullptr && location->quest_Type != QuestType::None) {
    if (ui != nullptr) ui->OpenQuestWindow(location, false, true, false);
    switch (location->quest_Type) {
      case QuestType::Flips: {
        ShowParent(level.questParent_Flips, true);
        FlipController* flips = Counter<FlipController>(level);
        // The target is set first so that Setup() can already read it.
        flips->flipsMax = location->quest_ValMax;
        flips->Setup();
        break;
      }
      case QuestType::Push:
        ShowParent(level.questParent_Push, true);
        break;
      case QuestType::HP:
        ShowParent(level.questParent_HP, true);
        if (HealthController* sensor = CargoSensor(level)) sensor->Setup();
        break;
      case QuestType::Keys:
        ShowParent(level.questParent_Keys, true);
        Counter<KeyController>(level)->Setup();
        break;
      case QuestType::None:
        break;
    }
  }
  level.isTime = true;
}

void LocationQuest::SaveQuestTemp(LevelController& level) {
  GameObject* car = CarObject(level);
  HealthController* sensor = car != nullptr ? car->GetComponent<HealthController>() : nullptr;
  // Leaving here keeps any earlier saved values and creates no component.
  if (sensor == nullptr) return;
  LocationQuest* q = For(level);
  q->hasTemp = true;
  q->tempHp = sensor->hp;
  q->tempHpMax = sensor->hpMax;
}

void LocationQuest::SetupQuestLastCP(LevelController& level) {
  const LocationData* location = CurrentLocation();
  if (location == nullptr || location->quest_Type != QuestType::HP) return;
  ShowParent(level.questParent_HP, true);
  HealthController* sensor = CargoSensor(level);
  if (sensor == nullptr) return;
  sensor->Setup();
  LocationQuest* q = For(level);
  // Saved values go in after Setup() so they are the ones that stand: cargo saved at 40 of 100
  // continues at 40, not at a fresh start.
  if (q->hasTemp) {
    sensor->hpMax = q->tempHpMax;
    sensor->hp = q->tempHp;
    sensor->Init();
    sensor->CancelInit();
  }
}

void LocationQuest::ResetDynamic(LevelController& level) {
  // A plain lookup, unlike For(), so a respawn never creates the component.
  LocationQuest* q = level.gameObject->GetComponent<LocationQuest>();
  if (q != nullptr && q->hpObj) q->hpObj->Setup();
}
