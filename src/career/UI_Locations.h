#pragma once
// The career window of the hub: here only its Play control and the guards
// around it (connectivity, the offline allowance, fuel tickets). The lists of
// areas and locations, purchases and the level map come with the window itself.

#include "career/LocationInfo.h"

#include <memory>

class UI_Locations {
 public:
  static UI_Locations* instance;  // the last window created

  UI_Locations();
  ~UI_Locations();
  UI_Locations(const UI_Locations&) = delete;
  UI_Locations& operator=(const UI_Locations&) = delete;

  std::shared_ptr<LocationInfo> locationCurr;  // the selected, playable location
  bool isCheckInet = true;     // the next refused press runs a reachability check first
  bool alertFuelShown = false; // the no-fuel alert (go_alertFuel)

  // The Play control. Returns true when the run was started.
  bool Click_Play();
  // Re-arms the reachability check (runs 1 s after the no-internet window).
  void isCheckInetTrue() { isCheckInet = true; }
  // Once per frame: counts down the re-arm delay.
  void Update(float unscaledDeltaTime);

 private:
  float rearmIn = -1;  // seconds until isCheckInetTrue; < 0 when none is pending
  bool pressFromCheck = false;  // the press the reachability check repeats is not handed back to it
};
