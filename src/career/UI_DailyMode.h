#pragma once
// The hub's daily-mode window: today's and tomorrow's mode, the tickets, the
// countdown to the next change, today's progress and rewards, and the play,
// take-reward and ticket-advert buttons. Rebuilt every time it is shown.

#include "platform/engine.h"

#include <string>
#include <vector>

class Image;
class Text;
class UI_DailyModeItem;

class UI_DailyMode : public Component {
 public:
  static inline Ref<UI_DailyMode> instance;

  UI_DailyMode();
  ~UI_DailyMode() override;

  // --- designer fields ---
  Ref<Text> txt_Name, txt_Desc, txt_Name_tomorrow, txt_Desc_tomorrow, txt_Tickets, txt_Timer, txt_Progress;
  Ref<Image> img_icon, img_icon_tomorrow, img_progress;
  std::string rewardTemplate = "DailyModeItem";
  Ref<Transform> trParent_Reward;
  Ref<GameObject> go_GetReward, rewardRecieved, go_GetTickets;

  // --- state ---
  std::vector<Ref<UI_DailyModeItem>> list_Rewards;
  float timer = 0;  // to the next countdown refresh

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  void Setup();
  void UpdateTimer();
  void Click_Play();
  void Click_GetReward();
  void Click_AddTickets();
};
