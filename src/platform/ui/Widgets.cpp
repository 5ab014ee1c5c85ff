// Drawing state, groups and the simple controls.

#include "platform/ui.h"

#include "platform/render.h"

#include <cmath>

void Graphic::Describe(FieldVisitor& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
}

Material& Graphic::DefaultMaterial() {
  // Built at the first call and shared by the graphics that have no material of their own, so a
  // change made to it shows on all of them.
  static Material ui = [] {
    Material m("Default UI Material");
    m.shader = "UI/Default";
    return m;
  }();
  return ui;
}

Material* Graphic::MaterialForRendering() {
  Material* m = material ? material.get() : &DefaultMaterial();
  if (!gameObject) return m;
  // Modifiers form a chain in component order: each one gets the material the one before it
  // returned. Disabled ones are passed over.
  for (Component* c : gameObject->GetComponents<Component>()) {
    auto* modifier = dynamic_cast<IMaterialModifier*>(c);
    if (modifier == nullptr || !c->IsActiveAndEnabled()) continue;
    // A modifier that answers nothing leaves the material as it was.
    if (Material* changed = modifier->GetModifiedMaterial(m)) m = changed;
  }
  return m;
}

void Text::Describe(FieldVisitor& f) {
  Graphic::Describe(f);
  f("text", text);
  f("fontSize", fontSize);
}

DUSTLINE_ENUM_NAMES(Image::Type, {0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"})

void Image::Describe(FieldVisitor& f) {
  Graphic::Describe(f);
  f("sprite", sprite);
  f("imageType", type);  // "type" in a content file names the component itself
  f("fillAmount", fillAmount);
  f("preserveAspect", preserveAspect);
  // Content may hold a value outside 0..1, so it is brought into range after the visit.
  fillAmount = Mathf::Clamp01(fillAmount);
}

void CanvasGroup::Describe(FieldVisitor& f) {
  f("alpha", alpha);
  f("interactable", interactable);
  f("blocksRaycasts", blocksRaycasts);
  f("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha() const {
  float a = alpha;
  if (ignoreParentGroups) return a;
  for (Transform* t = transform->Parent(); t; t = t->Parent())
    if (auto* g = t->gameObject->GetComponent<CanvasGroup>()) {
      // A parent that ignores its own parents still counts itself before the walk stops. An alpha
      // of 0.5 under a parent of 0.8 gives 0.4.
      a *= g->alpha;
      if (g->ignoreParentGroups) break;
    }
  return a;
}

void Canvas::Describe(FieldVisitor& f) { f("sortingOrder", sortingOrder); }

void Selectable::Describe(FieldVisitor& f) { f("interactable", interactable); }

bool Selectable::IsInteractable() const {
  // The walk below starts at the control's own object, so a group beside it counts too.
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Every enclosing group must let touches through, up to one that ignores its parents.
  for (Transform* t = transform; t; t = t->Parent()) {
    for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      // Tested before ignoreParentGroups, so a group that is switched off blocks its controls even
      // when it ignores the groups above it.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  ++clickCount;
  // A stored call may end the button's scene (a load outside a frame is at once).
  Ref<Button> self(this);
  persistent_calls::Raise(onClickCalls);
  // Code listeners run after the stored calls, and only if the button outlived them. Nothing after
  // this may touch a member without the same test.
  if (self) onClick.Raise();
  return true;
}

void Button::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("onClick", onClickCalls);
}

void Button::CheckContent(const std::function<void(const std::string&)>& report) {
  // None matches Click, which raises the stored calls without a value. The other controls name the
  // kind their setters pass, and the two must change together.
  persistent_calls::Check(onClickCalls, "onClick", CallArgument::Kind::None, report);
}

// --- slider ---

float Slider::Clean(float v) const {
  // Ordering the limits here lets a slider with minValue above maxValue still clamp properly.
  const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  // NaN has to go first: it differs even from itself, so the equality test in SetValue would never
  // stop it and each call would notify.
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clean(v);
  // Compared after cleaning, so dragging beyond the end raises nothing more. It also ends the loop
  // when a listener sets the same value back.
  if (v == value) return;
  value = v;
  Ref<Slider> self(this);
  persistent_calls::Raise(onValueChangedCalls, persistent_calls::Value(value));
  if (self) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clean(v); }

float Slider::NormalizedValue() const {
  // An empty range has no position within it, so 0 is returned.
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("value", value);
  // The limits and wholeNumbers are visited above because Clean depends on them. The value is
  // corrected without raising an event.
  value = Clean(value);
  f("onValueChanged", onValueChangedCalls);
}

void Slider::CheckContent(const std::function<void(const std::string&)>& report) {
  persistent_calls::Check(onValueChangedCalls, "onValueChanged", CallArgument::Kind::Float, report);
}

// --- toggle ---

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  if (!on && group && !group->allowSwitchOff) {
    // The group keeps one on: switching the only one off is refused.
    bool another = false;
    // A group holds no list of its members; they are found by searching the toggles for those that
    // point to it.
    for (Toggle* t : Object::FindObjectsOfType<Toggle>())
      if (t != this && t->group == group.Get() && t->isOn) another = true;
    if (!another) return;
  }
  // This toggle is on before the others go off, so their listeners already see the new choice.
  isOn = on;
  if (on && group) {
    for (Toggle* t : Object::FindObjectsOfType<Toggle>())
      if (t != this && t->group == group.Get() && t->isOn) {
        // Written directly, with the events raised by hand, so the group search does not run again
        // for each toggle turned off.
        t->isOn = false;
        persistent_calls::Raise(t->onValueChangedCalls, persistent_calls::Value(false));
        t->onValueChanged.Raise(false);
      }
  }
  Ref<Toggle> self(this);
  persistent_calls::Raise(onValueChangedCalls, persistent_calls::Value(isOn));
  if (self) onValueChanged.Raise(isOn);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  // The group may refuse the change, yet Click returns true: the result says that the touch was
  // taken, not that the state changed.
  SetIsOn(!isOn);
  return true;
}

void Toggle::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("isOn", isOn);
  f("group", group);
  f("onValueChanged", onValueChangedCalls);
}

void Toggle::CheckContent(const std::function<void(const std::string&)>& report) {
  persistent_calls::Check(onValueChangedCalls, "onValueChanged", CallArgument::Kind::Bool, report);
}

void ToggleGroup::Describe(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

// --- dropdown ---

void Dropdown::SetValue(int v) {
  // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0, as there is no last
  // index to clamp to.
  const int clean = options.empty() ? 0 : Mathf::ClampInt(v, 0, static_cast<int>(options.size()) - 1);
  if (clean == value) return;
  value = clean;
  Ref<Dropdown> self(this);
  persistent_calls::Raise(onValueChangedCalls, persistent_calls::Value(value));
  if (self) onValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value = options.empty() ? 0 : Mathf::ClampInt(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("options", options);
  f("value", value);
  // The options come before the value so that the clamp uses the list just read. The quiet setter
  // keeps loading from raising events.
  SetValueWithoutNotify(value);
  f("onValueChanged", onValueChangedCalls);
}

void Dropdown::CheckContent(const std::function<void(const std::string&)>& report) {
  persistent_calls::Check(onValueChangedCalls, "onValueChanged", CallArgument::Kind::Int, report);
}

// --- input field ---

void InputField::SetText(const std::string& v) {
  std::string cut = v;
  // The limit counts bytes, not characters. With a limit of 4, "abcé" takes 5 bytes; the fifth is
  // the second half of é, so the cut steps back to 3 and leaves "abc".
  if (characterLimit > 0 && static_cast<int>(cut.size()) > characterLimit) {
    // Cut on a character boundary: never leave half a UTF-8 sequence.
    size_t n = static_cast<size_t>(characterLimit);
    while (n > 0 && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80) --n;
    cut.resize(n);
  }
  // Compared after the cut, so text added past the limit raises nothing.
  if (cut == text) return;
  text = cut;
  onValueChanged.Raise(text);
}

void InputField::EndEdit() {
  Ref<InputField> self(this);
  // Raised on every end of editing, whether or not the text changed. The Ref guards the second
  // event in case a stored call destroys the field.
  persistent_calls::Raise(onEndEditCalls, persistent_calls::Value(text));
  if (self) onEndEdit.Raise(text);
}

void InputField::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("text", text);
  f("characterLimit", characterLimit);
  f("onEndEdit", onEndEditCalls);
}

void InputField::CheckContent(const std::function<void(const std::string&)>& report) {
  persistent_calls::Check(onEndEditCalls, "onEndEdit", CallArgument::Kind::Text, report);
}

// --- scroll view ---

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  // An axis that does not scroll keeps its present position whatever is asked, so a request on
  // that axis alone raises no event.
  p = {horizontal ? Mathf::Clamp01(p.x) : normalizedPosition.x, vertical ? Mathf::Clamp01(p.y) : normalizedPosition.y};
  if (p == normalizedPosition) return;
  normalizedPosition = p;
  onValueChanged.Raise(normalizedPosition);
}

void ScrollRect::Describe(FieldVisitor& f) {
  f("horizontal", horizontal);
  f("vertical", vertical);
  f("normalizedPosition", normalizedPosition);
  f("content", content);
  f("viewportWidth", viewportWidth);
}

Vector2 ScrollRect::ContentPosition() const {
  if (!content) return {};
  const Vector3 p = content->LocalPosition();
  return {p.x, p.y};
}

void ScrollRect::SetContentPosition(Vector2 p) {
  // Going through Of means that content without a RectTransform gains one here.
  if (content) RectTransform::Of(*content->gameObject).SetAnchoredPosition(p);
}

// --- layout ---

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 p = transform->LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  const Vector3 old = transform->LocalPosition();
  // Only x and y are set; z is carried over so that the object keeps its depth.
  transform->SetLocalPosition({p.x, p.y, old.z});
}

// Adds the component when the object has none, so a caller need not test for it, but asking can
// change the object.
RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::Describe(FieldVisitor& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("sizeDelta", sizeDelta);
}

void Painter::Enable(const ScreenImage& base) {
  // Stored before activation, so code that runs as the object becomes active finds the new image.
  image = base;
  gameObject->SetActive(true);
}

void Painter::Close() {
  gameObject->SetActive(false);
  // Raised after hiding, so a listener may enable the painter again without it being hidden
  // afterwards.
  onClosed.Raise();
}

DUSTLINE_COMPONENT(Painter)
DUSTLINE_METHOD(Painter, Close)
DUSTLINE_COMPONENT(Text)
DUSTLINE_COMPONENT(Image)
DUSTLINE_COMPONENT(CanvasGroup)
DUSTLINE_COMPONENT(Canvas)
DUSTLINE_COMPONENT(Button)
DUSTLINE_COMPONENT(Slider)
DUSTLINE_COMPONENT(Toggle)
DUSTLINE_COMPONENT(ToggleGroup)
DUSTLINE_COMPONENT(Dropdown)
DUSTLINE_COMPONENT(InputField)
DUSTLINE_COMPONENT(ScrollRect)
DUSTLINE_COMPONENT(RectTransform)

void LinkWidgetComponents() {}
