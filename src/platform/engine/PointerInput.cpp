/*
 * Turns press, move and release calls into handler callbacks. Down picks the object that answers,
 * keeps it with the press point in one shared state, and Up sends the release, and a click if the
 * finger stayed close, to that same object. Move only updates the stored position; no handler
 * hears of it.
 */
#include "platform/engine/PointerInput.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <functional>
#include <vector>

namespace {
struct PointerState {
  Vector2 position{};
  Vector2 press{};
  bool held = false;
  // Weak, so an object destroyed between press and release reads as null and Up then calls nobody.
  Ref<GameObject> pressed;
  int screenWidth = 1080, screenHeight = 1920;
};
PointerState& S() {
  static PointerState s;
  return s;
}
// Every handler on the object; one that goes during the walk is not called.
void EachHandler(GameObject* target, const std::function<void(IPointerHandler&)>& call) {
  if (!target) return;
  // Gathered before the first call because a handler may change the component list; one added
  // meanwhile is not called.
  std::vector<Ref<Component>> found;
  for (const auto& c : target->Components())
    if (dynamic_cast<IPointerHandler*>(c.get())) found.emplace_back(c.get());
  for (auto& c : found)
    if (c && c->Enabled() && c->gameObject->ActiveInHierarchy()) call(*dynamic_cast<IPointerHandler*>(c.Get()));
}
bool HasHandler(const GameObject* go) {
  for (const auto& c : go->Components())
    if (dynamic_cast<IPointerHandler*>(c.get()) && c->Enabled()) return true;
  return false;
}
// A touch on an object that does not answer it lands on the first shown part
// of it that does (the slot under the finger), depth first.
GameObject* Answering(GameObject* target) {
  // Disabled handlers do not count as answering, so the search then goes on into the children.
  if (!target || !target->ActiveInHierarchy() || HasHandler(target)) return target;
  for (Transform* child : target->transform->Children()) {
    if (!child->gameObject->ActiveInHierarchy()) continue;
    GameObject* found = Answering(child->gameObject);
    // The inner call returns its own argument when nothing below answers, so the result needs this
    // second test.
    if (found && HasHandler(found)) return found;
  }
  return target;
}
}  // namespace

DUSTLINE_ON_ENGINE_RESET([] { PointerInput::Reset(); });

Vector2 PointerInput::Position() { return S().position; }
bool PointerInput::Held() { return S().held; }
int PointerInput::ScreenWidth() { return S().screenWidth; }
int PointerInput::ScreenHeight() { return S().screenHeight; }

void PointerInput::SetScreenSize(int width, int height) {
  if (width > 0) S().screenWidth = width;
  if (height > 0) S().screenHeight = height;
}

void PointerInput::Down(GameObject* target, Vector2 position) {
  PointerState& s = S();
  s.position = s.press = position;
  s.held = true;
  target = Answering(target);
  s.pressed = Ref<GameObject>(target);
  const PointerEventData e{position, position};
  EachHandler(target, [&](IPointerHandler& h) { h.OnPointerDown(e); });
}

void PointerInput::Move(Vector2 position) { S().position = position; }

void PointerInput::Up(Vector2 position) {
  PointerState& s = S();
  s.position = position;
  if (!s.held) return;
  // Cleared before the callbacks, so a handler that reads Held() already sees the pointer as up.
  s.held = false;
  GameObject* target = s.pressed.Get();
  s.pressed.Reset();
  const PointerEventData e{position, s.press};
  EachHandler(target, [&](IPointerHandler& h) { h.OnPointerUp(e); });
  // A press at (100, 100) released at (106, 108) is 10 away and still clicks.
  if (Vector2::Distance(position, s.press) <= kClickDistance)
    EachHandler(target, [&](IPointerHandler& h) { h.OnPointerClick(e); });
}

void PointerInput::Reset() { S() = PointerState{}; }
