#include "rewards/HalloweenController.h"

#include "core/stores/ProgressStore.h"


HalloweenController::HalloweenController() {
  instance = this;
  txt_Pumpkins = std::to_string(ProgressStore::GetInt("Pumpkins", 0)) + "/" + std::to_string(kPumpkinsGoal);
}

HalloweenController::~HalloweenController() {
  if (instance.Get() == this) instance = nullptr;
}

DUSTLINE_COMPONENT(HalloweenController)
