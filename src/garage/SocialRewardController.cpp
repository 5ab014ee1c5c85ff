/*
 * Hides the social reward panels whose payment flags are set in ProgressStore. CheckActive has to
 * be called again after a flag changes, since nothing here watches the store.
 */
#include "garage/SocialRewardController.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"

DUSTLINE_COMPONENT(SocialRewardController)
DUSTLINE_METHOD(SocialRewardController, CheckActive)

SocialRewardController::~SocialRewardController() {
  // Clears the registration only if it is still this object's, so a newer controller that has
  // already registered is kept.
  if (instance.Get() == this) instance.Reset();
}

void SocialRewardController::Describe(FieldVisitor& f) {
  f("vkPanel", vkPanel);
  f("fbPanel", fbPanel);
  f("instPanel", instPanel);
  f("win_Social", win_Social);
}

void SocialRewardController::CheckActive() {
  Log::Debug("Check");
  const bool vk = ProgressStore::GetBool("subMoney", false);
  const bool fb = ProgressStore::GetBool("subMoneyfb", false);
  const bool inst = ProgressStore::GetBool("subMoneyinst", false);
  // Panels are only ever hidden here; an unset flag leaves its panel as it was.
  if (vk) UI_Garage_controller::SetShown(vkPanel, false);
  if (fb) UI_Garage_controller::SetShown(fbPanel, false);
  if (inst) UI_Garage_controller::SetShown(instPanel, false);
  if (vk && fb && inst) {
    if (UI_Garage_controller* hub = UI_Garage_controller::instance) UI_Garage_controller::SetShown(hub->vk, false);
    UI_Garage_controller::SetShown(win_Social, false);
  }
}
