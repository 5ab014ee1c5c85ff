/*
 * Runs rewarded adverts and paces interstitials. A rewarded request raises the overlay, starts its
 * countdown, warns whichever screens exist and then asks admanager for the video; the finish call
 * raises AdsFinished first and releases the screens after it. Tick drives two independent
 * countdowns, one that lowers the overlay and one that lets ShowAds through again. Placement is
 * shared state: it labels the analytics events, so it has to be set before a request.
 */
#include "shop/RewardWorking.h"

#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_UI.h"
#include "run/LevelController.h"
#include "online/AnalyticEvents.h"
#include "platform/log.h"
#include "run/UI_Controller.h"
#include "shop/admanager.h"


namespace {

// The first career location is kept free of interstitials.
constexpr const char* kQuietLocation = "Location_1_3";

// Status 0 is sent when an advert is requested and 1 when it has finished; type is "Rew" or "Int".
void Analytics(const char* type, int status, const std::string& placement) {
  if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Ad(type, status, placement);
}

}  // namespace

RewardWorking::RewardWorking() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

// Only the registered copy clears the pointer, so destroying a duplicate leaves the first one
// reachable.
RewardWorking::~RewardWorking() {
  if (instance.Get() == this) instance = nullptr;
}

void RewardWorking::RewardedAds() {
  SetActiveAdsBlock(true);
  beginReward = true;
  timerBlockAdsWin = 12;
  ShowRewardedAds();
}

void RewardWorking::ShowRewardedAds() {
  Analytics("Rew", 0, Placement);
  // The daily-mode result screen comes first once the daily modes have one.
  if (MP_UI::instance != nullptr) MP_UI::instance->BeginAds();
  if (UI_Garage_controller::instance != nullptr) UI_Garage_controller::instance->BeginAds();
  if (UI_Controller::instance != nullptr) UI_Controller::instance->BeginAds();
  Log::Error("above the ad");
  if (admanager::instance != nullptr) admanager::instance->ShowRewardedVideAdGeneric(0);
}

void RewardWorking::RewardedFinished() {
  Log::Debug("rewardfinish check 1");
  // Handlers run before the screens' EndAds and before the finish event, which reads Placement
  // afterwards: a handler that changes Placement changes what is reported.
  AdsFinished.Raise();
  Log::Debug("rewardfinish check 2");
  if (UI_Garage_controller::instance != nullptr) UI_Garage_controller::instance->EndAds();
  Log::Debug("rewardfinish check 3");
  if (UI_Controller::instance != nullptr) UI_Controller::instance->EndAds();
  Log::Debug("rewardfinish check 4");
  if (MP_UI::instance != nullptr) MP_UI::instance->EndAds();
  Log::Debug("rewardfinish check 5");
  Analytics("Rew", 1, Placement);
  Log::Debug("rewardfinish check 6");
}

void RewardWorking::ShowAds() {
  if (timerInterAds > 0) return;
  // With no controller, current location or location data, the quiet rule does not apply and the
  // checks go on.
  if (LocationsController::instance != nullptr && LocationsController::instance->locationCurr != nullptr &&
      LocationsController::instance->locationCurr->locationData != nullptr &&
      LocationsController::instance->locationCurr->Id() == kQuietLocation) {
    return;
  }
  if (ProgressStore::GetBool("DisableAds", false)) return;
  ShowAdsRightNow();
}

// Skips the checks of ShowAds but still restarts the interval, so a paced interstitial has to wait
// the full base time after this one.
void RewardWorking::ShowAdsRightNow() {
  timerInterAds = timerInterAdsBase;
  Analytics("Int", 0, Placement);
  if (admanager::instance != nullptr) admanager::instance->ShowGenericVideoAd();
}

void RewardWorking::InterFinished() { Analytics("Int", 1, Placement); }

// The flag is stored even when no screen exists to show the overlay. Hiding goes on to restart the
// ghost; showing returns before that.
void RewardWorking::SetActiveAdsBlock(bool active) {
  adsBlockShown = active;
  if (UI_Garage_controller::instance != nullptr)
    UI_Garage_controller::SetShown(UI_Garage_controller::instance->rewardedBlock, active);
  if (UI_Controller::instance != nullptr && UI_Controller::instance->rewardedBlock) {
    UI_Controller::instance->rewardedBlock->SetActive(active);
  }
  if (MP_UI::instance != nullptr && MP_UI::instance->rewardedBlock) MP_UI::instance->rewardedBlock->SetActive(active);
  if (active) return;
  // The advert stopped the run's ghost; it starts again from the checkpoint the car is at.
  if (LevelController::instance) LevelController::instance->RestartGhostAtCurrentCheckpoint();
}

// Hides the overlay of the run screen alone; adsBlockShown, the countdown and the ghost are left
// as they are.
void RewardWorking::DisableBlock() {
  if (UI_Controller::instance != nullptr && UI_Controller::instance->rewardedBlock) {
    UI_Controller::instance->rewardedBlock->SetActive(false);
  }
}

// Changes the base only, so an interval already running finishes at its old length. An unknown
// answer keeps the current settings.
void RewardWorking::SetGameTuneAds(const std::string& answer) {
  if (answer == "low") {
    timerInterAdsBase = 120;
    canShowAdsMenu = false;
  } else if (answer == "normal") {
    timerInterAdsBase = 90;
    canShowAdsMenu = false;
  } else if (answer == "lot") {
    timerInterAdsBase = 60;
    canShowAdsMenu = true;
  }
}

void RewardWorking::Tick(float deltaTime) {
  if (destroyed) return;
  if (beginReward) {
    timerBlockAdsWin -= deltaTime;
    if (timerBlockAdsWin <= 0) {
      beginReward = false;
      // Not counted while beginReward is false; the next RewardedAds sets it back to 12.
      timerBlockAdsWin = 1;
      SetActiveAdsBlock(false);
    }
  }
  // Stops once below zero, which ShowAds already accepts as elapsed.
  if (timerInterAds >= 0) timerInterAds -= deltaTime;
}

void RewardWorking::Update() { Tick(Time::deltaTime); }

void RewardWorking::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(RewardWorking)
