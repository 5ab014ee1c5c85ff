#include "rewards/StuffController.h"

#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "rewards/GameClock.h"

StuffController::StuffController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

StuffController::~StuffController() {
  if (instance.Get() == this) instance = nullptr;
}

void StuffController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

namespace {

int64_t Now() { return GameClock::NowUnixOrMin(); }

}  // namespace

int64_t StuffController::GetTimeFreeInSec() const { return TimeStamp::Until(timeStamp_Free, Now()); }

int64_t StuffController::GetTimeADInSec() const { return TimeStamp::Until(timeStamp_AD, Now()); }

bool StuffController::isCanGetStuff() const {
  return GetTimeFreeInSec() <= 0 || GetTimeADInSec() <= 0 || currItemID < kAdvertItems;
}

void StuffController::Setup() {
  timeStamp_Free = ProgressStore::GetLong("stuff_TimeStamp_Free", 0);
  timeStamp_AD = ProgressStore::GetLong("stuff_TimeStamp_AD", 0);
  currItemID = ProgressStore::GetInt("stuff_ItemID", 0);
  if (GetTimeADInSec() <= 0) {
    currItemID = 0;
    ProgressStore::SetInt("stuff_ItemID", 0);
  }
  if (UI_Garage_controller::instance != nullptr) UI_Garage_controller::SetShown(UI_Garage_controller::instance->btnStuff, isCanGetStuff());
}

DUSTLINE_COMPONENT(StuffController)
