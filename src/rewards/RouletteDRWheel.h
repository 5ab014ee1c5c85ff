#pragma once
// The daily prize wheel's game on its PrizeWheel: one slot per reward of the
// current wheel day (its chance as the weight, its colour or a random one, its
// picture), a slot object per reward under `slotsParent` carrying the drag
// handle, the grant when a spin ends, and the tap that favours a slot once.

#include "platform/engine.h"

#include <vector>

class PrizeWheel;
class UI_RouletteDRItem;

class RouletteDRWheel : public Component {
 public:
  // --- designer fields ---
  Ref<PrizeWheel> wheel;          // the one on this object when unset
  Ref<Transform> slotsParent;     // slot objects are made here
  std::string slotTemplate = "RouletteDRSlot";

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnDestroy() override;

  // Builds the slots of the current day unless a tap has changed a weight.
  void SetupGame();
  // A slow release at `angle` (degrees, screen measure): the first slot whose
  // arc holds it gets one more weight, once in the wheel's life.
  void Tap(float angle);
  PrizeWheel* Wheel() const;
  const std::vector<Ref<GameObject>>& Slots() const { return slots; }
  bool WeightRaised() const { return weightRaised; }
  // Slot i's reward index in the day; -1 for none.
  int RewardOf(int slot) const;

 private:
  void SpinEnded(int slot);
  std::vector<Ref<GameObject>> slots;
  std::vector<int> rewardIndex;  // per wheel slot
  bool weightRaised = false;
  bool subscribed = false;
};
