#pragma once
// The garage's upgrade window. Its winch page shows the registered winch's pull,
// which it only reads.

#include "platform/engine.h"

#include <string>

class WinUpgradeController : public Component {
 public:
  static inline Ref<WinUpgradeController> instance;

  WinUpgradeController() { instance = this; }

  std::string txt_WinchPower;  // "<pull> H"

  // Writes the winch's pull (its `power`) into the winch page.
  void ShowWinchPower(float power);
  static std::string WinchPowerText(float power);
};
