#pragma once
// The consent window of the hub: shown at every start until the player agrees
// to the privacy policy and the terms of service. Agreeing is stored in the
// settings ("agree_new" 1) and lets the advert network personalise adverts;
// declining shows the exit panel (back to the window, or leave the game).

#include "platform/engine.h"

#include <string>

class gdrp : public Component {
 public:
  gdrp();
  void Describe(FieldVisitor& f) override;
  void Start() override;

  // --- scene ---
  Ref<GameObject> win;   // the consent window
  Ref<GameObject> exit;  // the panel shown on declining
  std::string privacyAddress;
  std::string termsAddress;

  // --- controls (registered by name: the window's buttons call them from content) ---
  // Stores the agreement, lets adverts be personalised, closes the window and asks for an interstitial.
  void Agree();
  void DisAgree();
  void PP();
  void Term();
  // An interstitial without pacing.
  void Showad();
  // The exit panel: back to the window, or leave the game.
  void Back();
  void Quit();
};
