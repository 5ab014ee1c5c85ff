/*
 * Records the widgets of a pass as data and answers them from queued input. PressButton and
 * FlipToggle queue a text, and the next Button or Toggle call with the same text uses it up.
 */
#include "devtools/DevGui.h"

#include <algorithm>

int DevGui::screenWidth = 1080;
int DevGui::screenHeight = 1920;

namespace {
std::vector<DevGui::Item>& Record() {
  static std::vector<DevGui::Item> items;
  return items;
}
std::vector<std::string>& Pressed() {
  static std::vector<std::string> pressed;
  return pressed;
}
std::vector<std::string>& Flipped() {
  static std::vector<std::string> flipped;
  return flipped;
}
// Removes one match only, so two queued presses of the same text answer two Button calls.
bool Take(std::vector<std::string>& list, const std::string& text) {
  auto it = std::find(list.begin(), list.end(), text);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

// Clears the record but not the queues, so input queued before a pass still takes effect in it.
void DevGui::BeginPass() { Record().clear(); }
const std::vector<DevGui::Item>& DevGui::Items() { return Record(); }
void DevGui::Label(DevRect r, const std::string& text) { Record().push_back({Kind::Label, r, text}); }
bool DevGui::Toggle(DevRect r, bool value, const std::string& text) {
  Record().push_back({Kind::Toggle, r, text});
  return Take(Flipped(), text) ? !value : value;
}
bool DevGui::Button(DevRect r, const std::string& text) {
  Record().push_back({Kind::Button, r, text});
  return Take(Pressed(), text);
}
Vector2 DevGui::BeginScrollView(DevRect r, Vector2 position, DevRect content) {
  Record().push_back({Kind::ScrollView, r, ""});
  // Content of 500 in a view of 300 scrolls from 0 to 200; shorter content gives 0, which keeps
  // clamp's bounds in order.
  const float maxY = std::max(0.0f, content.height - r.height);
  position.y = std::clamp(position.y, 0.0f, maxY);
  return position;
}
void DevGui::EndScrollView() {}
void DevGui::PressButton(const std::string& text) { Pressed().push_back(text); }
void DevGui::FlipToggle(const std::string& text) { Flipped().push_back(text); }
