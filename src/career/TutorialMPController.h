#pragma once
// The multiplayer unlock tour of the hub: once the first seven locations of
// Area 1 are finished in a row and multiplayer is still locked, it unlocks
// multiplayer for free, shows its hint panels one after another (each panel's
// Next button calls NextStep) over the other hub windows, and lets the races
// of this hub visit get their bot after 2 s. A screen of the menu scene.

#include "platform/engine.h"

#include <vector>

class TutorialMPController : public Component {
 public:
  static inline Ref<TutorialMPController> instance;

  TutorialMPController();
  ~TutorialMPController() override;

  // --- designer fields ---
  std::vector<Ref<GameObject>> states;        // the hint panels, in order
  std::vector<Ref<GameObject>> otherWindows;  // hub windows hidden while the tour runs

  int step = -1;  // the panel shown; -1 before the tour

  static constexpr int kLocationsToUnlock = 7;

  void Start() override;
  void Describe(FieldVisitor& f) override;

  // Waits (a second at a time) for the career progress, then starts the tour when it is due.
  void CheckState();
  // The next panel (none after the last); the other windows stay hidden.
  void NextStep();
};
