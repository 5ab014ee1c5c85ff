#pragma once
// Keeps a tracked car's track bones at their height above their road wheels,
// so the track band follows the wheels up and down over the ground.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

class Transform;

struct TracksBoons {
  std::string name;  // a label only
  Ref<Transform> bone;
  Ref<Transform> wheel;
  float i = -100;  // the bone's height above the wheel; -100 until measured
  void Describe(FieldVisitor& f);
};

class TrackController : public Component {
 public:
  std::vector<TracksBoons> tracks;

  void Update() override;
  void Describe(FieldVisitor& f) override;

  static constexpr float kNotMeasured = -100;
};
