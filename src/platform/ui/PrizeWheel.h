#pragma once
// A prize wheel of weighted slots. Each slot has an arc laid out by its weight
// (arc = weight / sum x 360) or all equal, read back as a fill fraction and the
// angle where the arc starts; a hidden slot or one without weight gets none.
// A spin draws the winning slot by weight when it starts (onSpinStart), turns
// the wheel until the winner's arc stands under the selector at the top, and
// raises onSpinEnd with it. While idle the game may turn the wheel itself (a
// finger dragging it). Angles are degrees, clockwise from the top.

#include "platform/engine.h"

#include <string>
#include <vector>

// A round of the wheel may cost something: while running, the control takes a
// free round or charges the round's cost through `charge`; stopped, it does nothing.
class PrizeWheelRounds : public Component {
 public:
  bool running = false;
  int freeRounds = 0;
  int roundCost = 0;
  std::function<bool(int cost)> charge;  // true when paid
  // True when the round may go on.
  bool ValidateRound();
  void Describe(FieldVisitor& f) override;
};

class PrizeWheel : public Component {
 public:
  struct Slot {
    float weight = 1;
    Color colour = Color::White();
    std::string icon;
    bool hidden = false;
    // From the layout:
    float fill = 0;         // the arc as a fraction of the wheel
    float anchorAngle = 0;  // where the arc starts
    void Describe(FieldVisitor& f);
  };

  // --- designer fields ---
  std::vector<Slot> slots;
  bool equalSpacing = false;
  float maxTurns = 5;      // whole turns before the winner, at most
  float maxSpinTime = 4;   // seconds
  float minSpinTime = 2;
  float KRound = 1, KTime = 1;  // a flick's speed times these gives turns and seconds
  Ref<PrizeWheelRounds> rounds;
  void Describe(FieldVisitor& f) override;
  void Awake() override { Layout(); }

  Event<int> onSpinStart;
  Event<int> onSpinEnd;

  // Arcs from the weights; the slots themselves stay.
  void Layout();
  // Starts a spin; the winning slot, or -1 (logged) when a spin runs or no slot
  // can win.
  int Spin();
  bool IsSpinning() const { return spinning; }
  int LastSlot() const { return lastSlot; }
  // The wheel's turn, as the engine reports the z angle (0..360).
  float Rotation() const;
  // Ignored (false) while a spin runs.
  bool SetRotation(float z);
  // The first shown slot whose arc holds `angle`; -1 for none.
  int SlotAt(float angle) const;
  // Asks the round control, when there is one.
  bool ValidateRound();

 private:
  bool spinning = false;
  int lastSlot = -1;
};
