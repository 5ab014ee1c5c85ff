#pragma once
// Remembers the start pose of a loose or moving body of the level and puts it
// back when the car respawns or the run restarts: the pose, the body's own
// kinematic flag, no leftover velocity; a burst crate is whole again and a lift
// goes back to its bottom.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class DestController;
class Elevator;
class Rigidbody;

class DynamicObj : public Component {
 public:
  Vector3 p;
  Vector3 rot;
  Ref<Rigidbody> r;
  Ref<DestController> dc;
  Ref<Elevator> elevator;
  bool kinematic = false;  // the body's flag when the pose was recorded

  // Records the body, the pose, the crate and the lift of this object.
  void SetPosition();
  // Puts the object back as recorded.
  void Restart();
};
