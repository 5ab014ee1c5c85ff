#pragma once
// The block the main job prints after a run, as a player reads a result at a
// glance: how the run ended (the reason the screen shows), the distance, the
// time against par, the money and experience of the run with each payout named
// once, the new totals, the stars, what is new (record, best time) and what the
// run opened (locations, areas, a car).

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct RunJobReport;

class ResultBlock {
 public:
  // What the career and the bank held before the run, to tell what is new after.
  struct Before {
    int money = 0, exp = 0;
    int record = 0;       // the level's record
    float bestTime = 0;   // the location's best time (LocationInfo::kNoTime for none)
    int stars = 0;
    std::set<std::string> playable;  // locations the player may start
    std::set<std::string> areas;     // areas bought or opened
  };
  static Before Take(const std::string& level);
  // Fills the report's block fields from the run that just ended (before it is
  // banked): the payouts of the result screen and the location's reason text.
  static void ReadRun(RunJobReport& report);
  // After banking: the totals and what changed since `before`.
  static void ReadBanked(RunJobReport& report, const Before& before);
  static std::string Format(const RunJobReport& report);
  // Called every frame of the run: keeps the location timer, which the finish zeroes.
  static void Watch();
};
