#pragma once
// The views of one crate reward: its icon, name and amount. Three screens show
// them: a possible reward of the selected crate (UIMP_ChanceReward, which shows
// a currency's best case), the reward just revealed (UIMP_CrateRewardOne) and a
// row of the final list (UIMP_CrateRewardList).

#include "platform/engine.h"

class CrateData_Item;
class Image;
class Text;

class UIMP_RewardView : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  Ref<Image> img_Icon;
  Ref<Text> txt_Name, txt_Num;

  // Fills the view from `item`; a reward that is not a catalogue definition is
  // logged and leaves the view unfilled.
  void Fill(const CrateData_Item& item);

 protected:
  virtual bool ShowsBestCase() const { return false; }
};

class UIMP_ChanceReward : public UIMP_RewardView {
 protected:
  bool ShowsBestCase() const override { return true; }
};

class UIMP_CrateRewardOne : public UIMP_RewardView {};

class UIMP_CrateRewardList : public UIMP_RewardView {};
