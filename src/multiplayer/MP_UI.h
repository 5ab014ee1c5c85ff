#pragma once
// The race scene's screen. When a race scene starts it asks the garage to open
// the multiplayer menu again once the player is back in the "menu" scene. It
// carries the race's advert block panel, shown while a rewarded advert runs.

#include "platform/engine.h"

class MP_UI : public Component {
 public:
  static inline Ref<MP_UI> instance;

  MP_UI();
  ~MP_UI() override;
  MP_UI(const MP_UI&) = delete;
  MP_UI& operator=(const MP_UI&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;

  Ref<GameObject> rewardedBlock;  // the advert block panel

  // --- adverts ---
  void BeginAds();
  // Keeps the panel on and hides it 0.2 s later.
  void EndAds();
  void PanelOff();
};
