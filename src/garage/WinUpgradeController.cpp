#include "garage/WinUpgradeController.h"

#include <fmt/format.h>

std::string WinUpgradeController::WinchPowerText(float power) { return fmt::format("{} H", power); }

void WinUpgradeController::ShowWinchPower(float power) { txt_WinchPower = WinchPowerText(power); }

DUSTLINE_COMPONENT(WinUpgradeController)
