#pragma once
// A level's fly-over: the first time a scene is played on this device (or every
// time with `force`) a presentation camera flies over it for `timer` seconds
// with the HUD hidden, then the main camera and the HUD come back.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class GameObject;

class PresentionLevelController : public Component {
 public:
  // --- designer fields ---
  Ref<GameObject> camPresentation, camMain, canvas;
  float timer = 15;
  bool force = false;

  bool presentation = false;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // The settings key that remembers the scene's fly-over was shown.
  static std::string Key(const std::string& scene) { return scene + " presentation"; }
};
