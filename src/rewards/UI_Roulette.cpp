#include "rewards/UI_Roulette.h"

#include "core/stores/ProgressStore.h"
#include "run/UI_Controller.h"
#include "shop/RewardWorking.h"


UI_Roulette::UI_Roulette() { instance = this; }

UI_Roulette::~UI_Roulette() {
  if (instance.Get() == this) instance = nullptr;
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "ADReward");
}

void UI_Roulette::OpenBox() {
  ++boxesOpened;
  if (openBox) openBox();
}

void UI_Roulette::Click_OpenBox() {
  if (ProgressStore::GetBool("firtsLootBox", true)) {
    // Cleared and saved first, so a crash while the chest opens cannot give a second free one.
    ProgressStore::SetBool("firtsLootBox", false);
    ProgressStore::Save();
    OpenBox();
    return;
  }
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  ads->Placement = kPlacement;
  ads->AdsFinished.Add(this, "ADReward", [this] { ADReward(); });
  ads->RewardedAds();
}

void UI_Roulette::ADReward() {
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "ADReward");
  OpenBox();
}

void UI_Roulette::Click_CloseBox() {
  if (leaveLevel) {
    leaveLevel();
  } else if (UI_Controller::instance != nullptr) {
    UI_Controller::instance->MenuWithTryNextLevel();
  }
}

DUSTLINE_COMPONENT(UI_Roulette)
DUSTLINE_METHOD(UI_Roulette, Click_OpenBox)
DUSTLINE_METHOD(UI_Roulette, Click_CloseBox)
