#pragma once
// The screen as the game sets it, headless: the native size (the device's,
// 1920 x 1080 unless the host says otherwise), the size asked for, full
// screen, and the graphics quality level 0..2. Recorded only.

class ScreenSettings {
 public:
  static int NativeWidth();
  static int NativeHeight();
  static void SetNative(int width, int height);  // host and tests
  static int Width();
  static int Height();
  static bool FullScreen();
  static void SetResolution(int width, int height, bool fullScreen);
  static int QualityLevel();
  static void SetQualityLevel(int level);  // held in 0..2
  static void Reset();
};
