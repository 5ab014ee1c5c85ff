#pragma once
// One kind of trick during one car's life: the running value of the trick under
// way with its one-second window, and the run totals of what was banked. The
// trick pop-up banks a trick once it has been shown; a trick that does not
// reach its minimum within its window is dropped.

#include "run/TrickType.h"

#include <string>

class TrickDetect;

class Trick {
 public:
  Trick(TrickType type, float rewardPerUnit, float minimum, TrickDetect* owner);

  TrickType trickType;
  float reward = 1;            // money per unit (per 0.1 s for TwoWheels and Air)
  float statMin = 1;           // running value that counts as a trick
  float statTemp = 0;          // running value of the trick under way
  float statResult = 0;        // run total of banked values
  float statResultReward = 0;  // run total of banked money
  float timerMin = 0;          // time since the current window opened
  bool isTimerMin = false;     // a window is open

  // --- feeding ---
  // Adds to the running value and (re)opens the window; ignored while counting is paused.
  void AddStat(float num);
  // The one-second window, once per frame with the frame time.
  void WindowStep(float dt);

  // --- banking ---
  // The money the running value would bank: reward x statTemp / koef, halves to even.
  int rewardForSave() const;
  // Banks the running value into the run totals and the run's unbanked trick money.
  void SaveStatAndReward();

  // 0.1 for the timed kinds (TwoWheels, Air), 1 otherwise.
  float GetRewardKoef() const;
  // The localised name of the kind; "" for a value outside the kinds.
  std::string GetTypeAsString() const;
  // Localisation key of a kind's name; "" for a value outside the kinds.
  static std::string TypeKey(TrickType type);

 private:
  TrickDetect* detector;  // the car's detector that owns this record
};
