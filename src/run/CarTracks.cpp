#include "run/CarTracks.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <algorithm>

DUSTLINE_COMPONENT(CarTracks)

void CarTracks::Describe(FieldVisitor& f) {
  f("points", points);
  f("wheels", wheels);
  f("wheels_Dop", wheels_Dop);
  f("offsetY_All", offsetY_All);
  f("tracks", tracks);
}

void CarTracks::Start() {
  carController = gameObject->GetComponentInParent<VehicleController>();
  if (points.size() != wheels.size())
    Log::Warning("CarTracks: '{}' has {} band points for {} wheels; the extra ones stay put", Name(), points.size(),
                 wheels.size());
  const size_t n = std::min(points.size(), wheels.size());
  offsets.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (points[i] && wheels[i]) offsets[i] = wheels[i]->LocalPosition().y - points[i]->LocalPosition().y;
}

void CarTracks::Update() {
  for (size_t i = 0; i < offsets.size(); ++i) {
    Transform* point = points[i].Get();
    const Transform* wheel = wheels[i].Get();
    if (point == nullptr || wheel == nullptr) continue;
    const Vector3 p = point->LocalPosition();
    // The point keeps the gap below its wheel it had at the start (the offset is
    // the wheel's height over the point, so it is taken off, not added).
    point->SetLocalPosition(Vector3{p.x, wheel->LocalPosition().y - offsets[i] + offsetY_All, p.z});
  }
  if (!wheels.empty() && wheels[0]) {
    const Quaternion turn = wheels[0]->Rotation();
    for (const Ref<Transform>& extra : wheels_Dop)
      if (extra) extra->SetRotation(turn);
  }
  if (!carController) return;
  // Per frame, as the bands were tuned.
  const float s = carController->speed * static_cast<float>(carController->direction) * 0.002f;
  for (const Ref<Renderer>& band : tracks) {
    if (!band) continue;
    Material& material = band->GetMaterial();
    const Vector2 offset = material.GetTextureOffset("_MainTex");
    material.SetTextureOffset("_MainTex", Vector2{offset.x, offset.y - s});
  }
}
