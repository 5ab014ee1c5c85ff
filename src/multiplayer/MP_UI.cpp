#include "multiplayer/MP_UI.h"

#include "core/Currency.h"
#include "core/DriverData.h"
#include "core/DriverInfo.h"
#include "core/PlayerInfo.h"
#include "multiplayer/MP_Controller.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <cmath>
#include <string>

MP_UI::MP_UI() {
  instance = this;
  RegisterMethod("PanelOff", [this] { PanelOff(); });
}

MP_UI::~MP_UI() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_UI::Describe(FieldVisitor& f) {
  f("rewardedBlock", rewardedBlock);
  f("txt_result_Money", txt_result_Money);
  f("txt_result_Gold", txt_result_Gold);
  f("txt_result_Place", txt_result_Place);
}

int MP_UI::WithShare(int base, float share) {
  const float extra = std::isfinite(share) ? std::nearbyint(share * float(base)) : 0.0f;
  return base + int(extra);
}

void MP_UI::SetReward(bool isWin) {
  if (isRewardPaid) return;  // one reward per race
  const MP_Controller* race = MP_Controller::instance;
  if (!race) {
    Log::Warning("MP_UI: a race result without the race controller pays nothing");
    return;
  }
  float share = 0;
  if (auto driver = PlayerInfo::GetDriverCurrent(); driver && driver->driverData) share = driver->driverData->change_Reward;
  rewardMoney = WithShare(isWin ? race->reward_Money_Win : race->reward_Money_Loose, share);
  rewardGold = WithShare(isWin ? race->reward_Gold_Win : race->reward_Gold_Loose, share);
  isRewardPaid = true;
  PlayerInfo::SetCurrency(Currency::Money, true, rewardMoney);
  PlayerInfo::SetCurrency(Currency::Gold, true, rewardGold);
  if (txt_result_Money) txt_result_Money->text = std::to_string(rewardMoney);
  if (txt_result_Gold) txt_result_Gold->text = std::to_string(rewardGold);
  if (txt_result_Place) txt_result_Place->text = isWin ? "1" : "2";
}

void MP_UI::Start() { PlayerInfo::isNeedOpenMPInGarage = true; }

void MP_UI::BeginAds() {
  if (rewardedBlock) rewardedBlock->SetActive(true);
}

void MP_UI::EndAds() {
  if (rewardedBlock) rewardedBlock->SetActive(true);
  Invoke("PanelOff", 0.2f);
}

void MP_UI::PanelOff() {
  if (rewardedBlock) rewardedBlock->SetActive(false);
}

DUSTLINE_COMPONENT(MP_UI)
