#pragma once
// Where the game's analytics events go: one record per event, its name and
// its parameters. The game never waits on it and never hears of a failure.
//
// Game code calls Analytics::Get(); the host installs the implementation (the
// local record, analytics/LocalAnalytics.h, by default).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Records one event; returns at once.
  virtual void Record(const std::string& event, const nlohmann::json& params) = 0;

  static Analytics& Get();
  static void Install(std::shared_ptr<Analytics> service);
  static void Uninstall();
  static bool IsInstalled();
};
