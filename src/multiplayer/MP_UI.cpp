#include "multiplayer/MP_UI.h"

#include "core/PlayerInfo.h"

MP_UI::MP_UI() {
  instance = this;
  RegisterMethod("PanelOff", [this] { PanelOff(); });
}

MP_UI::~MP_UI() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_UI::Describe(FieldVisitor& f) { f("rewardedBlock", rewardedBlock); }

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
