/*
 * Counts one kind of trick and turns it into money. Feeds arrive through AddStat, which raises
 * statTemp and marks the window open; WindowStep then either offers the trick to the pop-up or
 * drops it. SaveStatAndReward moves the running value into the run totals and clears it.
 */
#include "run/Trick.h"

#include "core/AllData.h"
#include "core/Localisation.h"
#include "platform/engine.h"
#include "run/CameraController.h"
#include "run/LevelController.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"
#include "run/UI_RewardedAction.h"

#include <cmath>

Trick::Trick(TrickType type, float rewardPerUnit, float minimum, TrickDetect* owner)
    : trickType(type), reward(rewardPerUnit), statMin(minimum), detector(owner) {}

float Trick::GetRewardKoef() const {
  return trickType == TrickType::TwoWheels || trickType == TrickType::Air ? 0.1f : 1.0f;
}

int Trick::rewardForSave() const {
  // Two and a half seconds of air at a reward of 1 give 2.5 / 0.1, so 25 money. A result that is
  // not finite banks nothing.
  const double money = static_cast<double>(reward) * statTemp / GetRewardKoef();
  if (!std::isfinite(money)) return 0;
  return Mathf::RoundToInt(money);
}

std::string Trick::TypeKey(TrickType type) {
  switch (type) {
    case TrickType::TwoWheels: return "trick_2wheels";
    case TrickType::Air: return "trick_fly";
    case TrickType::CollisionNum: return "trick_crash";
    case TrickType::CollisionForce: return "trick_forceCrash";
    case TrickType::Crates: return "trick_boxes";
    case TrickType::Money: return "trick_coins";
    case TrickType::Flips: return "trick_flips";
  }
  return "";
}

std::string Trick::GetTypeAsString() const {
  const std::string key = TypeKey(trickType);
  if (key.empty()) return "";
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

// A NaN or infinite number is refused because it would stay in statTemp through all later
// additions. timerMin is not touched, so a feed does not lengthen a window that is already
// running.
void Trick::AddStat(float num) {
  if (detector == nullptr || !detector->CanAddStat()) return;
  if (!std::isfinite(num)) return;
  isTimerMin = true;
  statTemp += num;

  if (trickType == TrickType::CollisionNum || trickType == TrickType::CollisionForce ||
      trickType == TrickType::Crates) {
    // A chance of 0 never shakes the camera, since the roll is at least 0.
    const int roll = Random::Range(0, 100);
    if (CameraController* cam = CameraController::instance; cam != nullptr && cam->chance > roll) cam->Shake();
  }
  UI_Controller* ui = UI_Controller::instance;
  if (AllData::Instance && ui != nullptr && ui->IsActiveAndEnabled() && ui->img_MedalBestProgress) {
    ui->img_MedalBestProgress->SetFillAmount(AllData::Instance->GetMedalBestProgress());
  }
}

void Trick::WindowStep(float dt) {
  if (!isTimerMin) return;
  // The time is tested before dt is added. With frames of 0.25 s and a minimum of 1, the fourth
  // frame brings an air trick's statTemp to 1 while timerMin still reads 0.75, so it counts.
  if (timerMin < 1) {
    timerMin += dt;
    if (statTemp >= statMin) {
      // Only the window is closed; statTemp stays, because SaveStatAndReward still has to bank it.
      timerMin = 0;
      isTimerMin = false;
      if (UI_RewardedAction::instance) UI_RewardedAction::instance->View(this, detector);
    }
  } else {
    // The window lasted a second without reaching the minimum: the attempt is dropped.
    timerMin = 0;
    isTimerMin = false;
    statTemp = 0;
  }
}

void Trick::SaveStatAndReward() {
  // The money is worked out from statTemp, so this must come before the reset at the end.
  const int m = rewardForSave();
  statResult += statTemp;
  statResultReward += static_cast<float>(m);
  if (LevelController::instance) LevelController::instance->SaveTrickOnAction(m, false);
  if (trickType == TrickType::TwoWheels || trickType == TrickType::Air || trickType == TrickType::Flips) {
    if (UI_Controller::instance) UI_Controller::instance->PlayAnimMoney();
  }
  if (UI_RewardedAction::instance) UI_RewardedAction::instance->UpdateAllReward();
  statTemp = 0;
}
