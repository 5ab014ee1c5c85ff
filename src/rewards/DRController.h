#pragma once
// The daily reward calendar: a designer list of days, each one reward; the
// current day can be claimed once its time has come, then the next day is due
// 24 hours later. Days do not expire, and after the last the list starts again.

#include "platform/engine.h"
#include "rewards/CrateData_Item.h"
#include "rewards/RewardItemForm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DRController : public Component {
 public:
  static inline Ref<DRController> instance;

  DRController();
  ~DRController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  void Describe(FieldVisitor& f) override;
  DRController(const DRController&) = delete;
  DRController& operator=(const DRController&) = delete;

  int rewardCurr = 0;                // day to claim next, 0-based ("rewardCurr")
  int64_t dailyRewardTimeStamp = 0;  // from when that day can be claimed ("dailyRewardTimeStamp")
  std::vector<RewardItemForm> rewardDays;  // the designer's days ("rewardList" in content)
  std::vector<std::shared_ptr<CrateData_Item>> rewardList;  // the days resolved when the calendar wakes
  bool isLoaded = false;
  bool isNew = false;
  bool windowOpen = false;  // the calendar window was opened (menu/Hub/winDailyRewards)
  bool destroyed = false;

  // After the profile loader has set rewardCurr and stored the time stamp.
  void LoadData();
  // The "menu" scene loaded.
  void OnMenuLoaded();
  void Start() override;
  void OnDestroy() override;
  bool IsAvailable() const;
  std::string GetTimerAsString() const;
  // Moves to the next day, due 24 hours from now.
  void SetNextReward();

 private:
  static int64_t Now();

 public:
  // Shows the hub's calendar window when the menu has one.
  void OpenWindow();
};
