#pragma once
// The car's pair of collision spheres. They live outside the car (detached when
// it starts, their meshes hidden) and follow two points on it every frame; the
// pair of an earlier car is removed, so only the newest car's spheres remain.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;
class Transform;

class CollisionController : public Component {
 public:
  // --- designer fields ---
  Ref<GameObject> s1, s2;  // the spheres, each carrying the sphere marker
  Ref<Transform> p1, p2;   // the points they follow

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // Puts the spheres on their points.
  void Follow();
};
