#pragma once
// The daily reward calendar's window: today's reward on top with the claim
// button (or the time left), one cell per day below, and the claim popup.

#include "platform/engine.h"

#include <memory>
#include <string>
#include <vector>

class CrateData_Item;
class Image;
class Text;
class UI_DRItem;

class UI_DR : public Component {
 public:
  static inline Ref<UI_DR> instance;

  UI_DR();
  ~UI_DR() override;
  UI_DR(const UI_DR&) = delete;
  UI_DR& operator=(const UI_DR&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  // --- scene ---
  Ref<Text> txt_Day, txt_Reward_Name, txt_Reward_Num, txt_Timer, txt_WinReward_Name, txt_WinReward_Num;
  Ref<Image> img_Reward_Icon, img_WinReward_Icon;
  Ref<GameObject> go_getRewardBtn, go_getRewardText, go_Timer, go_WinReward;
  std::string dayTemplate = "DRItem";  // the day cell's template
  Ref<Transform> trParent_Reward;

  std::vector<Ref<UI_DRItem>> list_Rewards;
  float timer = 0;

  // Day title, today's reward and the cells, built again.
  void Setup();
  // The countdown and whether today's reward can be claimed.
  void CheckTimer();
  // A cell was tapped: it alone is selected and its reward shows on top.
  void Click_Select(UI_DRItem* cell);
  // The claim button: the popup with today's reward.
  void Click_GetReward_Start();
  // The popup's button: grants, moves to the next day, pushes the save.
  void Click_GetReward_Finish();

  // What a reward shows: its name (localised), icon and "x" amount.
  static std::string RewardName(const CrateData_Item& item);
  static std::string RewardIcon(const CrateData_Item& item);
  static std::string RewardNum(const CrateData_Item& item);

 private:
  void ShowTop(const CrateData_Item* item);
  const CrateData_Item* Current() const;
};
