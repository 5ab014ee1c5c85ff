#pragma once
// The boot scene's start-up decision: waits until the internet verdict is
// known, then starts the first-run tutorial or loads the garage hub "menu"
// (arming the tutorial's later step when the second tutorial level has not
// been played yet). Decides once per start.

#include "platform/engine/Component.h"

#include <functional>
#include <optional>
#include <string>

class Loading : public Component {
 public:
  // The first-run tutorial as start-up sees it. The tutorial service fills this
  // in when it exists (it owns the two levels and their steps); without it the
  // game goes straight to the hub.
  struct Tutorial {
    std::string firstLevel;   // scene name of the first tutorial level
    std::string secondLevel;  // scene name of the second
    std::function<void(int step)> InitTutorial;  // -1: from the beginning; 4: the later step
  };
  static inline std::optional<Tutorial> tutorial;

  // The three ways start-up can go.
  enum class Decision : int { StartTutorial = 0, ArmLaterStepAndMenu = 1, Menu = 2 };

  // --- designer fields ---
  bool isDeletePrefs = false;  // developer reset: every stored key of both stores goes at start

  bool isLoaded = false;  // the decision has been taken

  void Awake() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // The decision from the two tutorial flags (settings ints "<scene> tutorial", 0 = not played).
  static Decision Decide(bool hasTutorial, int firstLevelFlag, int secondLevelFlag);
  // The settings key of a tutorial level's flag.
  static std::string TutorialKey(const std::string& sceneName) { return sceneName + " tutorial"; }
};
