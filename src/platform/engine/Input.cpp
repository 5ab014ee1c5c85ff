/*
 * Holds key, axis and pointer state in one shared record that feeders write and game code reads.
 * SetKey changes only the raw key state; BeginFrame copies it into the frame's view, and GetKey,
 * GetKeyDown and GetKeyUp read that view. Axes and the pointer skip this step and show at once.
 */
#include "platform/engine/Input.h"

#include "platform/device.h"

#include <array>
#include <map>

namespace {
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
struct InputState {
  std::array<bool, kKeys> held{};       // as fed, any time
  std::array<bool, kKeys> thisFrame{};  // as the frame sees it
  std::array<bool, kKeys> lastFrame{};
  std::map<std::string, float, std::less<>> axes;
  bool pointerSet = false;
  Vector3 pointer;
};
InputState& S() {
  static InputState s;
  return s;
}
size_t Index(KeyCode k) {
  // A value outside the enum falls back to slot 0, so a lookup stays inside the arrays.
  const auto i = static_cast<size_t>(k);
  return i < kKeys ? i : 0;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return S().thisFrame[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().thisFrame[Index(key)] && !S().lastFrame[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return !S().thisFrame[Index(key)] && S().lastFrame[Index(key)]; }

float Input::GetAxis(std::string_view name) {
  auto it = S().axes.find(name);
  return it == S().axes.end() ? 0.0f : it->second;
}

Vector3 Input::MousePosition() {
  if (S().pointerSet) return S().pointer;
  return Vector3{Device::ScreenWidth() / 2.0f, Device::ScreenHeight() / 2.0f, 0};
}

void Input::SetMousePosition(Vector3 screenPoint) {
  S().pointer = Vector3{screenPoint.x, screenPoint.y, 0};
  S().pointerSet = true;
}

void Input::SetKey(KeyCode key, bool pressed) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  S().held[Index(key)] = pressed;
}

void Input::SetAxis(std::string name, float value) {
  S().axes[std::move(name)] = value < -1 ? -1 : (value > 1 ? 1 : value);
}

void Input::BeginFrame() {
  InputState& s = S();
  // The old view must be saved first; after the other copy both frames would be equal and no key
  // would go down or up.
  s.lastFrame = s.thisFrame;
  s.thisFrame = s.held;
}

void Input::Reset() { S() = InputState{}; }
