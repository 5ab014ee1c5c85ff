#pragma once
// One cell of the garage's car strip: a car of the player's carousel order, a car
// of a pack not bought yet (with its pack's badge), or a shadow teaser (the
// league or an offer). A tap hands the cell to the carousel.

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

class CarSettings;

class UI_CarSelectItem : public ListViewCell {
 public:
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<Text> txt;
  Ref<Image> img;
  Ref<GameObject> state_Selected, state_Open, state_NoExp, state_NoCraft;
  Ref<GameObject> shadow_League, shadow_Offer;
  std::vector<Ref<GameObject>> carTypeGO;  // one badge per pack type

  // --- what the cell shows ---
  Ref<GameObject> car;  // the catalogue template; none for a shadow cell
  int carType = -1;     // -1 the player's carousel order, 0..3 a pack car of that type
  bool isShadow = false;

  void SetData(GameObject* carTemplate, int type);
  void SetDataShadow(bool isLeague);
  // The car's marks again (after a purchase or a new car).
  void RefreshCellView() override;
  bool IsLeague() const;
  CarSettings* Settings() const;

  void Click();
};
