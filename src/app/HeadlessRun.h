#pragma once
// Boots the engine on one scene, steps the deterministic clock (60 frames and
// 50 physics steps per simulated second) for the asked time and shuts the
// engine down again, so nothing of the run stays behind.

#include "app/App.h"

#include <optional>
#include <string>

class HeadlessRun {
 public:
  // None with `error` set when the scene does not load.
  static std::optional<RunReport> Run(const std::string& scene, double seconds, std::string& error);
};
