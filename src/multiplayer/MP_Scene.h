#pragma once
// The race scene's own markers: the point where the player's race car (and the
// camera rig) start. Registered in `instance` while a race scene is loaded.

#include "platform/engine.h"

class MP_Scene : public Component {
 public:
  static inline Ref<MP_Scene> instance;

  // --- designer fields ---
  Ref<Transform> respawn_my;     // where the player's race car is placed
  Ref<Transform> respawn_enemy;  // the opponent's (or bot's) lane

  MP_Scene();
  ~MP_Scene() override;
  MP_Scene(const MP_Scene&) = delete;
  MP_Scene& operator=(const MP_Scene&) = delete;

  void Describe(FieldVisitor& f) override;
};
