#pragma once
// A small immediate-mode interface for the developer tools: each pass records
// what is drawn (labels, toggles, buttons, scroll views) so a developer screen
// or a test can read it. Answers (a toggle's state, a pressed button) are
// given beforehand by whoever feeds the input.

#include "platform/math.h"

#include <string>
#include <vector>

struct DevRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class DevGui {
 public:
  enum class Kind { Label, Toggle, Button, ScrollView };
  struct Item {
    Kind kind;
    DevRect rect;
    std::string text;
  };
  static void BeginPass();  // clears the record of the last pass
  static const std::vector<Item>& Items();

  static void Label(DevRect r, const std::string& text);
  static bool Toggle(DevRect r, bool value, const std::string& text);
  // True when the button with this text was pressed (PressButton) before the pass.
  static bool Button(DevRect r, const std::string& text);
  static Vector2 BeginScrollView(DevRect r, Vector2 position, DevRect content);
  static void EndScrollView();

  // Input for the next pass.
  static void PressButton(const std::string& text);
  static void FlipToggle(const std::string& text);

  static int screenWidth;
  static int screenHeight;
};
