#pragma once
// A tracked car's bands: the band's control points ride up and down with their
// road wheels, extra wheels turn with the first road wheel, and the band's
// texture scrolls with the car's speed.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

class Renderer;
class Transform;
class VehicleController;

class CarTracks : public Component {
 public:
  // --- designer fields ---
  std::vector<Ref<Transform>> points;      // the band's control points
  std::vector<Ref<Transform>> wheels;      // one road wheel per point, same order
  std::vector<Ref<Transform>> wheels_Dop;  // extra wheels that only turn
  float offsetY_All = 0;
  std::vector<Ref<Renderer>> tracks;

  Ref<VehicleController> carController;
  std::vector<float> offsets;  // per point, from the start

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;
};
