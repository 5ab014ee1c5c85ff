#pragma once
// The multiplayer unlock: paid with single-player money, or given free (the
// multiplayer tutorial). Either way "accessMP" is stored, the unlock panel hides
// and the profile marks multiplayer available.

#include "platform/engine.h"

class MP_OpenController : public Component {
 public:
  static inline Ref<MP_OpenController> instance;
  static constexpr int kPrice = 10000;

  MP_OpenController();
  ~MP_OpenController() override;
  MP_OpenController(const MP_OpenController&) = delete;
  MP_OpenController& operator=(const MP_OpenController&) = delete;

  bool panelShown = true;  // the unlock panel

  // Spends 10000 single-player money; false (and nothing changes) when the player has less.
  bool GetAccess();
  void GetAccessFree();

 private:
  void Open();
};
