#pragma once
// The interface widgets, headless: each is a component that holds what the
// player would see (texts, images, fills, colours, values) and raises the
// events a touch would. Tests and the scripted player press buttons with
// Click() and read the state back. A window front end can draw the same state.
//
// What a control does is written in content as stored calls (PersistentCall.h):
//
//   {"type": "Button", "onClick": [{"target": {"ref": "/Hub"}, "method": "OpenWinUpgrade", "arg": "fuel"}]}
//   {"type": "Toggle", "onValueChanged": [{"target": {"ref": "/Settings"}, "method": "SetMusic"}]}
//   {"type": "Slider", "onValueChanged": [...]}   {"type": "Dropdown", "onValueChanged": [...]}
//   {"type": "InputField", "onEndEdit": [...]}
//
// "arg" is absent (none), a text, a number, true/false or {"ref": "path"}; a
// toggle, slider, dropdown or input field call without "arg" passes the
// control's value. The target's component registers the method by name:
//
//   DUSTLINE_METHOD(WinUpgradeController, OpenWinUpgrade)   // in its .cpp
//
// and "SetActive" (true/false) works on every object. An unknown target, method
// or argument kind is a load error naming the file, the object and the call.
// The stored calls run first, then the event's code listeners.

#include "platform/device.h"
#include "platform/engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- drawing ---

// Something drawn: a colour, and whether it takes touches.
class Material;

// A component beside a graphic that changes the material the graphic is drawn
// with (a blur of what lies behind a window, a mask). Each enabled one on the
// graphic's object is asked, in component order, every time the graphic is drawn.
class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // none: the interface's default material
  void Describe(FieldVisitor& f) override;
  // The material the graphic is drawn with: its own (or the default) through every
  // enabled material modifier on its object. Headless, the screen read-out shows it.
  Material* MaterialForRendering();
  static Material& DefaultMaterial();
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  void Describe(FieldVisitor& f) override;
};

class Image : public Graphic {
 public:
  enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  std::string sprite;       // the sprite's name; "" for none
  Type type = Type::Simple;
  float fillAmount = 1.0f;  // 0..1, for Filled images
  bool preserveAspect = false;
  void SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }
  void Describe(FieldVisitor& f) override;
};

// The alpha and touch switches of a whole branch of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Describe(FieldVisitor& f) override;
  // The alpha after every enclosing group's.
  float EffectiveAlpha() const;
};

// The root of one screen of the interface.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  void Describe(FieldVisitor& f) override;
};

// --- controls ---

// Something the player can work: it answers only while interactable, active
// in the hierarchy, and inside groups that are interactable.
class Selectable : public Component {
 public:
  bool interactable = true;
  bool IsInteractable() const;
  void Describe(FieldVisitor& f) override;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  std::vector<PersistentCall> onClickCalls;  // "onClick" in content
  // A tap: makes the stored calls and raises onClick when the button answers;
  // false when it does not.
  bool Click();
  int clickCount = 0;  // taps that raised onClick
  void Describe(FieldVisitor& f) override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  std::vector<PersistentCall> onValueChangedCalls;  // "onValueChanged" in content
  float Value() const { return value; }
  // Clamped (and rounded when wholeNumbers); raises onValueChanged when it changes.
  void SetValue(float v);
  // Without the event, as code that only shows a value does.
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void Describe(FieldVisitor& f) override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;

 private:
  float Clean(float v) const;
  float value = 0;
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  std::vector<PersistentCall> onValueChangedCalls;  // "onValueChanged" in content
  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  // A tap: flips the toggle when it answers.
  bool Click();
  Ref<ToggleGroup> group;
  void Describe(FieldVisitor& f) override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;

 private:
  bool isOn = false;
};

// At most one toggle of the group is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void Describe(FieldVisitor& f) override;
};

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Event<int> onValueChanged;
  std::vector<PersistentCall> onValueChangedCalls;  // "onValueChanged" in content
  int Value() const { return value; }
  // Clamped to the options; raises onValueChanged when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void ClearOptions() { options.clear(); value = 0; }
  void AddOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }
  void Describe(FieldVisitor& f) override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;

 private:
  int value = 0;
};

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  std::vector<PersistentCall> onEndEditCalls;  // "onEndEdit" in content
  // Typing: sets the text (cut to the limit) and raises onValueChanged.
  void SetText(const std::string& value);
  // The player finishes editing: raises onEndEdit with the text.
  void EndEdit();
  void Describe(FieldVisitor& f) override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;
};

// Where an interface object sits inside its parent: the anchors (0..1 of the
// parent's rectangle) and the anchored position, which is the object's local
// x and y from the anchors; its size. Objects without one are anchored at the
// parent's centre.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);  // keeps the local z
  void SetAnchors(Vector2 both) { anchorMin = anchorMax = both; }
  // The object's own, added when it has none.
  static RectTransform& Of(GameObject& object);
  void Describe(FieldVisitor& f) override;
};

// A scrolled view: the content's position as 0..1 on each axis, and as the
// content's anchored position inside a viewport of the view's width.
class ScrollRect : public Component {
 public:
  bool horizontal = true, vertical = true;
  Vector2 normalizedPosition{0, 1};
  Ref<Transform> content;
  float viewportWidth = 1080;  // the visible width of the view
  Event<Vector2> onValueChanged;
  void SetNormalizedPosition(Vector2 p);
  // The content's anchored position; (0, 0) without content.
  Vector2 ContentPosition() const;
  void SetContentPosition(Vector2 p);
  void Describe(FieldVisitor& f) override;
};

// --- motions ---

// A window that opens and closes with a short scale and fade motion and is
// hidden while closed. Open shows it and grows it from openFromScale to 1;
// Close shrinks it and hides it at the end.
class Panel : public Component {
 public:
  float openSeconds = 0.2f;
  float closeSeconds = 0.15f;
  float openFromScale = 0.8f;
  bool fade = true;  // moves a CanvasGroup's alpha too, when the object has one
  Event<> onOpened;
  Event<> onClosed;
  void Open();
  void Close();
  bool IsOpen() const { return isOpen; }
  // The motion has finished.
  bool IsSettled() const;
  void Describe(FieldVisitor& f) override;

 private:
  std::string TweenName() const;
  bool isOpen = false;
};

// --- lists and wheels ---

// A long strip of cells of which only those in view exist: a delegate tells the
// count, each cell's size and fills the cell for a data index; cells that leave
// the view go back to a pool of their template and are handed out again. The
// strip scrolls by position (0 = the first cell at the viewport's start) and
// jumps, at once or eased under the view's own tween name. It does not loop.
class RecyclingListView;

// The component on a cell template's root (game cells extend it).
class ListViewCell : public Component {
 public:
  std::string cellTemplate;  // the pool it returns to
  int dataIndex = -1;
  int cellIndex = -1;
  // Called after the view hands the cell out or refreshes it.
  virtual void RefreshCellView() {}
};

class ListViewDelegate {
 public:
  virtual ~ListViewDelegate() = default;
  virtual int GetNumberOfCells(RecyclingListView& view) = 0;
  virtual float GetCellViewSize(RecyclingListView& view, int dataIndex) = 0;
  // A cell from view.GetCellView(template), filled and named for `dataIndex`.
  virtual ListViewCell* GetCellView(RecyclingListView& view, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component {
 public:
  enum class Orientation : int { Horizontal = 0, Vertical = 1 };
  enum class JumpDirection : int { Closest = 0, Up = 1, Down = 2 };

  // --- designer fields ---
  float viewportSize = 1000;
  float spacing = 0;
  float paddingStart = 0, paddingEnd = 0;
  Orientation orientation = Orientation::Horizontal;
  Ref<Transform> content;  // the cells' parent; this object when unset
  void Describe(FieldVisitor& f) override;

  // --- the delegate (its owner's going clears it) ---
  void SetDelegate(ListViewDelegate* d, const Component* owner);
  ListViewDelegate* Delegate() const;

  // Asks the delegate again for the count and sizes and places the view at
  // factor × the scrollable length (0..1).
  void ReloadData(float scrollPositionFactor = 0);
  // Fills every live cell again for its data index.
  void RefreshActiveCellViews();
  float ScrollPosition() const { return scrollPosition; }
  void SetScrollPosition(float position);
  // The content length less the viewport, at least 0.
  float ScrollSize() const;
  int NumberOfCells() const { return static_cast<int>(sizes.size()); }
  // The start of a cell along the strip.
  float CellStart(int dataIndex) const;

  // A pooled cell of that template (made under the content when the pool is
  // empty); nullptr (logged) when the template has no ListViewCell.
  ListViewCell* GetCellView(const std::string& cellTemplate);

  // Moves the strip so the cell at `dataIndex` lands at scrollerOffset ×
  // viewport, shifted by cellOffset × its size (with the spacing when asked);
  // clamped to the content. seconds 0 jumps at once; otherwise an eased move
  // that replaces a running one without completing it. An index outside the
  // count is clamped (logged).
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                       Ease ease = Ease::Linear, float seconds = 0, std::function<void()> completion = {},
                       JumpDirection direction = JumpDirection::Closest);
  std::string TweenName() const;

  // The live cells, in data order.
  std::vector<ListViewCell*> ActiveCells() const;

 private:
  void Recycle();
  Transform* Content();
  std::vector<float> sizes;
  std::vector<float> starts;
  float scrollPosition = 0;
  ListViewDelegate* delegate = nullptr;
  Ref<Component> delegateOwner;
  std::vector<Ref<ListViewCell>> active;
  std::vector<Ref<ListViewCell>> pooled;
};

// Painting on a picture: enabled with a base image, it shows itself and holds
// the painted picture; closing hides it and raises onClosed. Headless, nothing
// is painted: the picture stays the base.
class Painter : public Component {
 public:
  ScreenImage image;
  Event<> onClosed;
  void Enable(const ScreenImage& base);
  void Close();
};
