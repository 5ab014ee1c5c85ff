#pragma once
// A pair of buttons that hide a set of scene objects and show them again as
// they were: `Init` records each object's own state (after `delay`, when `show`
// is set), the hide button hides them all, the show button restores the states
// recorded.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

class GameObject;

class ChangeActiveGOs : public Component {
 public:
  // --- designer fields ---
  std::vector<Ref<GameObject>> GOs;
  Ref<GameObject> btnHide, btnView;
  float delay = 0.1f;
  bool show = false;

  std::vector<bool> startActive;  // one per object, filled by Init

  ChangeActiveGOs();
  void Start() override;
  void Describe(FieldVisitor& f) override;

  void Init();
  // false: every object hidden; true: each recorded object back to its state.
  void ChangeActive(bool isActive);

 private:
  bool inited = false;
};
