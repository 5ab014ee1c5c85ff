#pragma once
// Wall-clock time of the main job's phases (storage open, services, boot to the menu,
// level load, drive, shutdown), printed as one line with --timings so a slow phase, or
// a phase that waits on the disk, shows without a profiler.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

class JobTimings {
 public:
  // Starts the clock of the next phase.
  void Begin();
  // Closes the phase begun last under `phase`; a phase named twice adds up.
  void End(const std::string& phase);
  void Add(const std::string& phase, double seconds);
  double Seconds(const std::string& phase) const;
  // "timings: storage open 1.2 ms, services 3.4 ms, ..., total 50.1 ms\n"
  std::string Format() const;

 private:
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  std::vector<std::pair<std::string, double>> phases;  // in the order first seen
};
