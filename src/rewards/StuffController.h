#pragma once
// The free-stuff track: one free item a day and a run of advert-paid items per
// period. The controller keeps the two time stamps and how many advert items
// were taken; the hub shows its button while something can be taken.

#include "platform/engine.h"

#include <cstdint>

class StuffController : public Component {
 public:
  static inline Ref<StuffController> instance;
  static constexpr int kAdvertItems = 4;

  StuffController();
  ~StuffController() override;
  void Awake() override;

  int64_t timeStamp_Free = 0;  // "stuff_TimeStamp_Free": when the free item comes back
  int64_t timeStamp_AD = 0;    // "stuff_TimeStamp_AD": when the advert items reset
  int currItemID = 0;          // "stuff_ItemID": advert items taken this period (0..4)
  bool destroyed = false;

  // Reloads the state, restarts the advert items when their period ended and
  // shows or hides the hub's button.
  void Setup();
  int64_t GetTimeFreeInSec() const;
  int64_t GetTimeADInSec() const;
  bool isCanGetStuff() const;
};
