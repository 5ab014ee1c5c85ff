#pragma once
// The free-stuff track: one free item a day and a run of advert-paid items per
// period. The controller keeps the two time stamps and how many advert items
// were taken; the hub shows its button while something can be taken.

#include "platform/engine.h"

#include <cstdint>
#include <string>

class UI_StuffItem;

class StuffController : public Component {
 public:
  static inline Ref<StuffController> instance;
  static constexpr int kAdvertItems = 4;

  StuffController();
  ~StuffController() override;
  void Awake() override;
  StuffController(const StuffController&) = delete;
  StuffController& operator=(const StuffController&) = delete;

  int64_t timeStamp_Free = 0;  // "stuff_TimeStamp_Free": when the free item comes back
  int64_t timeStamp_AD = 0;    // "stuff_TimeStamp_AD": when the advert items reset
  int currItemID = 0;          // "stuff_ItemID": advert items taken this period (0..4)
  Ref<UI_StuffItem> item;      // the item being taken
  int timeWaitFree = 86400;    // designer value: the free item's period
  int timeWaitAD = 43200;      // designer value: the advert track's period
  float timer = 0;
  bool destroyed = false;

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnDestroy() override;
  // Once per frame: while the window has been opened and is hidden, Setup every second.
  void Update() override;
  // The free (true) or advert period's seconds left; negative once passed.
  int64_t GetTimeInSec(bool free) const;
  // HH:MM:SS of that, hours within the day (25 h reads 01:00:00).
  std::string GetTimerAsString(bool free) const;
  // Starts taking an item: the free one with a reward at once, the others for an
  // advert. An advert item out of turn, or the free one while its timer runs, is refused.
  void TryGetItem(UI_StuffItem* view);
  // Finishes taking the item (the advert paid, or the free item).
  void GetReward();
  // The hub's stuff button follows isCanGetStuff.
  void ShowHubButton();

  // Reloads the state, restarts the advert items when their period ended and
  // shows or hides the hub's button.
  void Setup();
  int64_t GetTimeFreeInSec() const;
  int64_t GetTimeADInSec() const;
  bool isCanGetStuff() const;
};
