#pragma once
// The main job's career part: starts a location the way the Play control does
// and, after the run, tells what the career recorded for it. The run in between
// (driving the loaded scene with the scripted driver) is the run job's.

#include <string>

class LocationRunJob {
 public:
  // Starts the career services when the boot did not, loads the career
  // progress if needed, selects the location and presses Play (which loads the
  // location's scene). False (with the reason in `error`) for an unknown id or
  // a refused Play. Any catalogue location can be started, open or not: the
  // job is for trying locations, the window is what keeps locked ones shut.
  static bool Start(const std::string& locationId, std::string* error = nullptr);
  // "Location_1_1 First Tracks: 2 stars, best time 00:41" as the career
  // records it; "no time yet" before a first finish.
  static std::string Report(const std::string& locationId);
};
