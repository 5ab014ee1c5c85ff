#pragma once
// Developer tool: with Left Alt held, the right mouse button grabs the object
// under the pointer and carries it at its distance from the camera; the arrow
// axes turn it while Left Alt is held. Letting the button go drops it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class Camera;
class Rigidbody;

class Nl_DragObject : public Component {
 public:
  // The camera that turns the pointer into world points; the main camera when unset.
  static inline Ref<Camera> Cam;

  Ref<Rigidbody> rigidboy;
  float distanceZ = 0;
  bool isTaken = false;
  Vector3 offset;

  void Start() override;
  void Update() override;

 private:
  Camera* ViewCamera() const;
  bool PointerOver(const Camera& cam) const;
  Vector3 PointerAt(const Camera& cam, float distance) const;
};
