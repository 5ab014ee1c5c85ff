#pragma once
// The end of a daily run: the result, today's progress before and after it,
// why the run ended, and the menu, another run (a ticket) and a ticket advert.

#include "career/DailyModeData.h"
#include "platform/engine.h"

#include <string>

class Image;
class Text;

class UI_DailyModeResult : public Component {
 public:
  static inline Ref<UI_DailyModeResult> instance;

  UI_DailyModeResult();
  ~UI_DailyModeResult() override;

  // --- designer fields ---
  Ref<Image> img_progressCurr, img_progressNew;
  Ref<Text> txt_Result, txt_Progress, txt_tickets, txt_Name, txt_Desc, txt_Reason;
  Ref<GameObject> rewardedBlock, go_GetTickets;

  // --- state ---
  bool block = false;
  float timerBlock = 4;

  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // Adds the run's result to today's progress and fills the window.
  void Setup(int result);
  void BeginAds();
  void EndAds();
  void PanelOff();
  void Click_LoadMenu();
  void Click_Restart();
  void Click_AddTickets();
  std::string GetFinishTypeAsString() const;
  // The localisation key of an end reason; "" for an unknown one.
  static std::string ReasonKey(FinishType type);
};
