/*
 * Turns the verifier's status into a flag once per frame and hands that flag to those who ask.
 * Check and internet() work from the flag and can lag behind the connection, while Status() asks
 * the verifier directly. Without a verifier the flag drops to false at the first Update.
 */
#include "core/CheckInternet.h"

#include "career/UI_Locations.h"
#include "platform/engine.h"
#include "shop/ADRating.h"

DUSTLINE_COMPONENT(CheckInternet)

void CheckInternet::Awake() {
  if (!Singleton::KeepFirst(instance, this)) return;
  if (irv == nullptr && Reachability::IsInstalled()) irv = &Reachability::Get();
}

void CheckInternet::OnDestroy() {
  // A later copy rejected by Awake is destroyed too, and must not clear the registration of the
  // first.
  if (instance.Get() == this) instance.Reset();
}

void CheckInternet::Update() {
  internet_ = irv != nullptr && irv->Status() == ReachabilityStatus::NetVerified;
}

std::optional<ReachabilityStatus> CheckInternet::Status() const {
  if (irv == nullptr) return std::nullopt;
  return irv->Status();
}

void CheckInternet::LiftZeroRating() {
  if (ADRating* rating = ADRating::instance.Get(); rating != nullptr && rating->rating == 0) rating->AddRating(true);
}

bool CheckInternet::internet() {
  if (internet_) LiftZeroRating();
  return internet_;
}

void CheckInternet::Check(bool isFromClick, bool isFromADRating, bool isFromClickPlay) {
  if (isFromClick) {
    // The hub's windows are its own: it shows "no internet" exactly while
    // offline and hides the waiting and warning windows.
    if (internet_) LiftZeroRating();
    Log::Debug("CheckInternet: hub check, internet {}", internet_);
  }
  if (ADRating* rating = ADRating::instance.Get(); isFromADRating && rating != nullptr) rating->AfterCheck(internet_);
  if (isFromClickPlay && UI_Locations::instance) {
    CheckFromPlay([](bool verdict) { UI_Locations::instance->isCheckInet = verdict; },
                  [] { UI_Locations::instance->Click_Play(); });
  }
}

void CheckInternet::CheckFromPlay(const std::function<void(bool)>& setFlag, const std::function<void()>& pressAgain) {
  const bool verdict = internet_;
  // The flag goes first, so that the repeated press already finds this verdict.
  if (setFlag) setFlag(verdict);
  if (pressAgain) pressAgain();
}
