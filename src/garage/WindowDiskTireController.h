#pragma once
// The garage's disk and tyre window (`Hub/winDiskTire`): rebuilt whole each time it
// opens from the garage car's wheel template, one item per disk and per tyre,
// priced (i + 1) × 1500 and (i + 1) × 1000, item 0 and owned items without a buy
// button.

#include "platform/engine.h"

#include <string>

class WindowDiskTireController : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::string item = "ItemWheel";  // the item template
  Ref<GameObject> listDisk, listTires;

  void OnEnable() override;
  void Rebuild();

 private:
  void Fill(GameObject* list, int type, int n, int step);
};
