#include "career/LocationChecker.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"

#include <cmath>

DUSTLINE_COMPONENT(LocationChecker)

LocationChecker::LocationChecker() {
  // Registered from construction, so the run controller finds the timer as
  // soon as the service object exists, before any Awake.
  if (!instance) instance = this;
}

void LocationChecker::Awake() {
  if (instance.Get() != this) {
    Log::Debug("LocationChecker: a second run timer on {} removed", gameObject->name);
    Object::Destroy(this);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

LocationChecker::~LocationChecker() {
  if (instance.Get() == this) instance.Reset();
}

void LocationChecker::StartGame() {
  timerGame = 0;
  isTimerGame = true;
}

void LocationChecker::Update() { Advance(Time::deltaTime); }

void LocationChecker::Advance(float deltaTime) {
  if (isTimerGame && std::isfinite(deltaTime) && deltaTime > 0) timerGame += deltaTime;
}

void LocationChecker::FinishGame() {
  LocationsController* service = LocationsController::instance;
  auto location = service ? service->locationCurr : nullptr;
  if (!location || !location->locationData) {
    Log::Warning("LocationChecker: finish without a current location; nothing recorded");
    timerGame = 0;
    isTimerGame = false;
    return;
  }
  // A finish the timer did not see start (a second finish of the same attempt)
  // counts as finished but brings no time: a 0 here would be an unbeatable best.
  float time = isTimerGame ? timerGame : -1.0f;
  location->SetProgress(false, true, time, service->carCurr);

  const std::string& id = location->Id();
  const char* taskKey = id == "Location_1_1"   ? "level_1EndTaskprogress"
                        : id == "Location_1_2" ? "level_2EndTaskprogress"
                        : id == "Location_1_3" ? "level_3EndTaskprogress"
                                               : nullptr;
  if (taskKey) {
    ProgressStore::SetInt(taskKey, 1);
    ProgressStore::Save();
  }
  CareerLinks::ReportLocation(id, "finish", location->stars());
  Log::Error("finish");
  timerGame = 0;
  isTimerGame = false;
  CareerLinks::ShowEndOfLocationAd();
}
