#pragma once
// The multiplayer unlock panel: multiplayer opens once, paid with 10000
// single-player money, or free when the career's multiplayer tutorial reaches
// its step. Either way "accessMP" is stored, the panel hides and the profile
// marks multiplayer available. The panel hides itself whenever it is shown
// after the unlock.

#include "platform/engine.h"

class MP_OpenController : public Component {
 public:
  static inline Ref<MP_OpenController> instance;
  static constexpr int kPrice = 10000;

  MP_OpenController();
  ~MP_OpenController() override;
  MP_OpenController(const MP_OpenController&) = delete;
  MP_OpenController& operator=(const MP_OpenController&) = delete;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;

  Ref<GameObject> nmoney;  // the not-enough-money notice

  // Spends 10000 of the stored single-player money; false (the notice shown,
  // nothing charged) when the player holds less.
  bool GetAccess();
  void GetAccessFree();

 private:
  void HidePanel();
};
