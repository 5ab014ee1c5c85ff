/*
 * Holds the screen size, full screen flag and quality level in one static record that the setters
 * keep within range and the reset hook puts back to its defaults.
 */
#include "platform/render/ScreenSettings.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace {
struct State {
  int nativeWidth = 1920, nativeHeight = 1080;
  int width = 1920, height = 1080;
  bool fullScreen = true;
  int quality = 1;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

DUSTLINE_ON_ENGINE_RESET([] { ScreenSettings::Reset(); });

int ScreenSettings::NativeWidth() { return S().nativeWidth; }
int ScreenSettings::NativeHeight() { return S().nativeHeight; }
void ScreenSettings::SetNative(int width, int height) {
  // Both sizes must be positive or nothing changes. The current size follows the native one,
  // replacing what SetResolution asked for.
  if (width > 0 && height > 0) {
    S().nativeWidth = S().width = width;
    S().nativeHeight = S().height = height;
  }
}
int ScreenSettings::Width() { return S().width; }
int ScreenSettings::Height() { return S().height; }
bool ScreenSettings::FullScreen() { return S().fullScreen; }
void ScreenSettings::SetResolution(int width, int height, bool fullScreen) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
  S().fullScreen = fullScreen;
}
int ScreenSettings::QualityLevel() { return S().quality; }
// Out of range levels move to the nearest end: 5 becomes 2 and -1 becomes 0.
void ScreenSettings::SetQualityLevel(int level) { S().quality = std::clamp(level, 0, 2); }
void ScreenSettings::Reset() { S() = State{}; }
