#pragma once
// One league of the league table ("Bronze", "Silver", "Gold", "Platinum"): its
// emblem, its name (also the name of its backend statistic) and its point range.

#include <string>

struct League {
  std::string icon;
  std::string name;
  int ratingMin = 0;
  int ratingMax = 0;  // 0: no upper bound when a league is looked up by points
};
