#pragma once
// A scene switch: one object shown outside a race room, another while in one.
// It decides once, when created.

#include "platform/engine.h"

class ModeController : public Component {
 public:
  static inline Ref<ModeController> instance;

  ~ModeController() override;
  void Describe(FieldVisitor& f) override;
  void Awake() override;

  Ref<GameObject> offline, online;

  // In a room of the realtime service (false without the service).
  static bool InRaceRoom();
};
