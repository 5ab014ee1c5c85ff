#pragma once
// One league of the league table ("Bronze", "Silver", "Gold", "Platinum"): its
// emblem, its name (also the name of its backend statistic), its point range and
// the rows that pay its players at a season's end.

#include "core/Currency.h"

#include <optional>
#include <string>
#include <vector>

// One reward of a season-end row: an amount of a currency, and/or a car.
struct LeagueRewardItem {
  std::string rewardData;             // the reward asset's name ("" for none)
  std::optional<Currency> currency;   // set when the asset is a currency definition
  std::string icon;
  int rewardNum = 0;
  std::string car;  // a single-player car's template name; "" for none
};

// One season-end row: the places it covers and what it pays.
struct LeagueReward {
  int from = 0;  // with from 0 the row covers exactly the place `to`
  int to = 0;    // 0 with from set: every place from `from` on
  std::vector<LeagueRewardItem> rewards;

  bool Covers(int place) const;
  // "Money", "Exp" and "Car"; any other name has none.
  bool HasRewardType(const std::string& type) const;
  const LeagueRewardItem* GetRewardItem(const std::string& type) const;
  // Grants every item in order, each followed by the save push.
  void SaveAllRewards() const;
};

struct League {
  std::string icon;
  std::string name;
  int ratingMin = 0;
  int ratingMax = 0;  // 0: no upper bound when a league is looked up by points
  std::vector<LeagueReward> rewards;

  // The first row covering the 1-based place; none (logged) when no row does.
  const LeagueReward* GetRewardForPlace(int place) const;
  void SaveRewardForPlace(int place) const;
};
