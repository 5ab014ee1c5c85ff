#pragma once
// The social network's analytics hooks: they build their parameter maps and drop
// them; no social network is connected.

#include <map>
#include <string>

class FBController {
 public:
  static FBController* instance;

  FBController();
  ~FBController();
  FBController(const FBController&) = delete;
  FBController& operator=(const FBController&) = delete;

  void LogCompletedTutorialEvent(const std::string& contentId, int success);
  void logPurchase(const std::string& product, float price, const std::string& currency);

  std::map<std::string, std::string> lastParams;  // kept only for inspection
  bool destroyed = false;
};
