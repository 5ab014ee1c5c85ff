/*
 * Decides when the free item and the advert items can be taken, and records each taking in
 * ProgressStore. While the window is hidden, Update runs Setup once a second, which reloads the
 * stored state and refreshes the hub button. TryGetItem remembers the chosen view in item;
 * GetReward then runs directly or from AdsFinished, moves the deadlines, saves and opens the
 * result.
 */
#include "rewards/StuffController.h"

#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "rewards/CrateData_Item.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"
#include "rewards/UI_Stuff.h"
#include "rewards/UI_StuffItem.h"
#include "shop/RewardWorking.h"

StuffController::StuffController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    // A second controller only marks itself here; Awake destroys its object and Update skips it
    // meanwhile.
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
  // The stamp is left in the past here. The next period starts only when GetReward takes an advert
  // item, so until then each Setup sets the count to 0 again.
  if (GetTimeADInSec() <= 0) {
    currItemID = 0;
    ProgressStore::SetInt("stuff_ItemID", 0);
  }
  ShowHubButton();
}

void StuffController::ShowHubButton() {
  const bool can = isCanGetStuff();
  if (UI_Garage_controller::instance != nullptr) UI_Garage_controller::SetShown(UI_Garage_controller::instance->btnStuff, can);
}

void StuffController::Describe(FieldVisitor& f) {
  f("timeWaitFree", timeWaitFree);
  f("timeWaitAD", timeWaitAD);
}

void StuffController::Start() {}

void StuffController::OnDestroy() {
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "GetReward");
}

void StuffController::Update() {
  UI_Stuff* window = UI_Stuff::instance;
  if (destroyed || window == nullptr || window->gameObject->ActiveInHierarchy()) return;
  timer += Time::deltaTime;
  if (timer < 1) return;
  timer = 0;
  Setup();
}

int64_t StuffController::GetTimeInSec(bool free) const { return free ? GetTimeFreeInSec() : GetTimeADInSec(); }

std::string StuffController::GetTimerAsString(bool free) const {
  const int64_t left = GetTimeInSec(free);
  // 3725 seconds give 1, 2 and 5, so "01:02:05". A passed time stays negative and each field reads
  // "00".
  const int64_t withinDay = left > 0 ? left % 86400 : left;
  return TimerText::Join({withinDay / 3600, withinDay / 60 % 60, withinDay % 60});
}

void StuffController::TryGetItem(UI_StuffItem* view) {
  if (view == nullptr) return;
  // Covers stop these on the phone; a tap that passes them takes nothing.
  if (view->isFree && GetTimeFreeInSec() > 0) {
    Log::Warning("StuffController: the free item is not back yet");
    return;
  }
  // Advert items go in order: with 2 taken only item 2 passes, and no itemID of 4 or more does.
  if (!view->isFree && (view->itemID != currItemID || view->itemID >= kAdvertItems)) {
    Log::Warning("StuffController: advert item {} is not the next one ({} taken)", view->itemID, currItemID);
    return;
  }
  // Set before both paths below, because GetReward takes the item from this field.
  item = view;
  if (view->isFree && view->reward != nullptr) {
    GetReward();
    return;
  }
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  // The placement stays what the last request set.
  if (!ads->AdsFinished.Contains(this, "GetReward")) ads->AdsFinished.Add(this, "GetReward", [this] { GetReward(); });
  ads->RewardedAds();
}

void StuffController::GetReward() {
  // AdsFinished is shared with other requesters, so the handler leaves first; an advert watched
  // for something else must not pay here.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "GetReward");
  UI_StuffItem* view = item.Get();
  if (view == nullptr) return;
  // Cleared so that a repeated call finds no item and pays nothing.
  item = nullptr;
  const int64_t now = Now();
  if (view->isFree) {
    timeStamp_Free = now + timeWaitFree;
  } else {
    ++currItemID;
    // Only the first advert item of a period sets the deadline. With a wait of 43200, one taken at
    // 1000 sets 44200, and one taken at 5000 leaves it there.
    if (GetTimeADInSec() <= 0) timeStamp_AD = now + timeWaitAD;
  }
  ProgressStore::SetLong("stuff_TimeStamp_Free", timeStamp_Free);
  ProgressStore::SetLong("stuff_TimeStamp_AD", timeStamp_AD);
  ProgressStore::SetInt("stuff_ItemID", currItemID);
  ProgressStore::Save();
  // An item without a craft opens the roulette window instead of saving a reward.
  if (view->reward != nullptr && view->reward->craft) {
    view->reward->SaveReward();
    if (UI_Stuff::instance != nullptr) UI_Stuff::instance->OpenWinReward(*view);
  } else if (UI_Stuff::instance != nullptr) {
    UI_Stuff::instance->OpenWinRoulette();
  }
  if (UI_Stuff::instance != nullptr) UI_Stuff::instance->Setup();
}

DUSTLINE_COMPONENT(StuffController)
