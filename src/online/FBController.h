#pragma once
// The social network's analytics hooks: they build their parameter maps and drop
// them; no social network is connected.

#include "platform/engine.h"
#include <map>
#include <string>

class FBController : public Component {
 public:
  static inline Ref<FBController> instance;

  FBController();
  ~FBController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  FBController(const FBController&) = delete;
  FBController& operator=(const FBController&) = delete;

  void LogCompletedTutorialEvent(const std::string& contentId, int success);
  void logPurchase(const std::string& product, float price, const std::string& currency);
  // The social network's overlay covers or uncovers the game: time stops while covered.
  void OnHideUnity(bool isGameShown);

  std::map<std::string, std::string> lastParams;  // kept only for inspection
  bool destroyed = false;
};
