#pragma once
// The level's on-screen controls: layout 1 has the gas and brake pedals,
// layout 2 adds the tilt-left and tilt-right buttons. Each frame it copies the
// pedals into the player car's inputs. The chosen layout is kept in the
// settings store ("typeControll") for later runs.

#include "platform/engine.h"

class PedalButton;

class MobileInputController : public Component {
 public:
  static inline Ref<MobileInputController> instance;

  // --- designer fields ---
  int type = 1;  // control layout, 1 or 2
  Ref<PedalButton> gas, brake;                 // layout 1
  Ref<PedalButton> gas1, brake1, left, right;  // layout 2
  Ref<GameObject> type1, type2;                // the two layout roots

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // Stores `type` and shows its layout.
  void SetType();
  // Copies the pedals of the shown layout into the player car.
  void CopyPedals();
  // The gas and brake pedals of the shown layout (the scripted driver's fingers).
  PedalButton* Gas() const;
  PedalButton* Brake() const;
};
