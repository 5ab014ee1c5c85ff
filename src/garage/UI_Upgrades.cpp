/*
 * Limits how many upgrade and money adverts can be used before a wait, with two independent
 * counters that share one maximum. OnEnable loads the counters and their end times from the
 * progress store, clears expired lock-outs and refreshes the buttons and labels. A click raises
 * its counter, and reaching the maximum sets the end time; both are saved at once, so a restart
 * does not lift the wait. Tick then shows the upgrade countdown while that counter is full.
 */
#include "garage/UI_Upgrades.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "platform/ui.h"
#include "rewards/GameClock.h"
#include "shop/RewardWorking.h"

#include <fmt/format.h>

#include <algorithm>

UI_Upgrades::UI_Upgrades() { instance = this; }

UI_Upgrades::~UI_Upgrades() {
  // Clears the pointer just when it is still this object, so destroying an old window does not
  // unregister a newer one.
  if (instance.Get() == this) instance = nullptr;
}

void UI_Upgrades::Awake() { instance = this; }

void UI_Upgrades::Describe(FieldVisitor& f) {
  f("btnsAD", btnsAD); f("btnsADInBtns", btnsADInBtns); f("txtADInBtns", txtADInBtns);
  f("txtADInAbout", txtADInAbout); f("goADInAbout", goADInAbout); f("txtADTimerInAbout", txtADTimerInAbout);
  f("goADTimerInAbout", goADTimerInAbout); f("timeADUpgrade", timeADUpgrade); f("btnFreeMoney", btnFreeMoney);
  f("txtFreeMoney", txtFreeMoney); f("timeADMoney", timeADMoney); f("numADUpgradeMAX", numADUpgradeMAX);
}

int64_t UI_Upgrades::Now() { return GameClock::NowUnixOrMin(); }

bool UI_Upgrades::IsCanADUpgrade() { return instance == nullptr || instance->isCanADUpgrade(); }

// Splits seconds into hours, minutes and seconds: 3725 gives "01:02:05". Zero or negative parts
// read "00", so an expired timer shows "00:00:00". Hours are not wrapped into days.
std::string UI_Upgrades::CountdownText(int64_t seconds) {
  const auto part = [](int64_t v) { return v <= 0 ? std::string("00") : fmt::format("{:02}", v); };
  return part(seconds / 3600) + ":" + part(seconds % 3600 / 60) + ":" + part(seconds % 60);
}

// The stamps hold the moment a lock-out ends, so the difference is the time left and turns
// negative once it has passed.
int64_t UI_Upgrades::GetTimeADUpgradeInSec() const { return timeStampADUpgrade - Now(); }
int64_t UI_Upgrades::GetTimeADMoneyInSec() const { return timeStampADMoney - Now(); }

std::string UI_Upgrades::GetTimerAsString(bool isMoney) const {
  return CountdownText(isMoney ? GetTimeADMoneyInSec() : GetTimeADUpgradeInSec());
}

// With a clock at 1000 and a wait of 7200 seconds, the stamp becomes 8200.
void UI_Upgrades::ResetTimerForADUpgrade() { timeStampADUpgrade = Now() + timeADUpgrade; }
void UI_Upgrades::ResetTimerForADMoney() { timeStampADMoney = Now() + timeADMoney; }

void UI_Upgrades::OnEnable() {
  numADUpgrade = ProgressStore::GetInt("numADUpgrade", 0);
  timeStampADUpgrade = ProgressStore::GetLong("timeStampADUpgrade", 0);
  numADMoney = ProgressStore::GetInt("numADMoney", 0);
  timeStampADMoney = ProgressStore::GetLong("timeStampADMoney", 0);
  // Must follow the loading above, because TryReset judges the loaded values and then writes all
  // four back.
  TryReset();
  UpdateState();
  // Badges are switched off before the draw, since DrawBadges picks among those that are off and
  // would count leftovers as taken.
  for (const auto& badge : btnsADInBtns) UI_Garage_controller::SetShown(badge, false);
  if (RewardWorking::instance && RewardWorking::instance->GetReadyAds() && isCanADUpgrade()) DrawBadges();
}

void UI_Upgrades::DrawBadges() {
  // Two picks; with fewer badges than that, as many as there are (the scan needs an off badge).
  const size_t picks = std::min<size_t>(2, btnsADInBtns.size());
  for (size_t pick = 0; pick < picks; ++pick) {
    // The scan below has no end of its own, so a pick starts only if some non-null badge is still
    // off.
    const bool anyOff = std::any_of(btnsADInBtns.begin(), btnsADInBtns.end(),
                                    [](const Ref<GameObject>& b) { return b && !b->ActiveSelf(); });
    if (!anyOff) return;
    // Starts at the front and wraps round until a roll succeeds. Each off badge wins about half of
    // its rolls, so earlier ones are favoured: with two off badges, the first is taken about two
    // times in three.
    for (size_t i = 0;; i = (i + 1) % btnsADInBtns.size()) {
      const Ref<GameObject>& badge = btnsADInBtns[i];
      if (!badge || badge->ActiveSelf()) continue;
      if (Random::Range(0, 100) < 50) {
        badge->SetActive(true);
        break;
      }
    }
  }
}

void UI_Upgrades::TryReset() {
  // Needs a full counter as well as a passed end time: a count of 3 out of 5 is kept however long
  // ago it was reached.
  if (numADUpgrade >= numADUpgradeMAX && GetTimeADUpgradeInSec() <= 0) {
    numADUpgrade = 0;
    timeStampADUpgrade = 0;
  }
  if (numADMoney >= numADUpgradeMAX && GetTimeADMoneyInSec() <= 0) {
    numADMoney = 0;
    timeStampADMoney = 0;
  }
  Save();
}

void UI_Upgrades::Save() {
  ProgressStore::SetInt("numADUpgrade", numADUpgrade);
  ProgressStore::SetLong("timeStampADUpgrade", timeStampADUpgrade);
  ProgressStore::SetInt("numADMoney", numADMoney);
  ProgressStore::SetLong("timeStampADMoney", timeStampADMoney);
  ProgressStore::Save();
}

void UI_Upgrades::UpdateState() {
  const bool can = isCanADUpgrade();
  for (const auto& b : btnsAD) UI_Garage_controller::SetShown(b, can);
  // Badges are only hidden here; showing them is left to the draw in OnEnable, so a refresh does
  // not reshuffle them.
  if (!can) {
    for (const auto& badge : btnsADInBtns) UI_Garage_controller::SetShown(badge, false);
  }
  const std::string count = fmt::format("{}/{}", numADUpgrade, numADUpgradeMAX);
  for (const auto& t : txtADInBtns) UI_Garage_controller::SetText(t, count);
  UI_Garage_controller::SetText(txtADInAbout, count);
  UI_Garage_controller::SetShown(btnFreeMoney, isCanADMoney());
  UI_Garage_controller::SetText(txtFreeMoney, fmt::format("{}/{}", numADMoney, numADUpgradeMAX));
}

void UI_Upgrades::Click_AD() {
  ++numADUpgrade;
  if (numADUpgrade >= numADUpgradeMAX) {
    // Capped so the label does not run past "5/5" with a maximum of 5.
    numADUpgrade = numADUpgradeMAX;
    ResetTimerForADUpgrade();
  }
  Save();
  UpdateState();
}

void UI_Upgrades::Click_ADMoney() {
  ++numADMoney;
  if (numADMoney >= numADUpgradeMAX) {
    numADMoney = numADUpgradeMAX;
    ResetTimerForADMoney();
  }
  Save();
  UpdateState();
}

void UI_Upgrades::Update() { Tick(Time::deltaTime); }

// Does nothing while upgrade adverts remain. The timer starts at 0, so the first locked tick
// writes the countdown at once, and after that it is rewritten about once a second.
void UI_Upgrades::Tick(float deltaTime) {
  if (isCanADUpgrade()) return;
  timer -= deltaTime;
  if (timer <= 0) {
    timer = 1;
    UI_Garage_controller::SetText(txtADTimerInAbout, GetTimerAsString(false));
  }
  UI_Garage_controller::SetShown(goADTimerInAbout, true);
  UI_Garage_controller::SetShown(goADInAbout, false);
  for (const auto& badge : btnsADInBtns) UI_Garage_controller::SetShown(badge, false);
}

DUSTLINE_COMPONENT(UI_Upgrades)
DUSTLINE_METHOD(UI_Upgrades, Click_AD)
DUSTLINE_METHOD(UI_Upgrades, Click_ADMoney)
