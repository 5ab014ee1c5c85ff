#pragma once
// Copies a game object with its children: new components of the same types
// whose designer fields are copied, with references into the copied branch
// moved onto the copy (a reference to anything outside stays as it is).

#include "platform/math.h"

#include <cstdint>
#include <memory>

class Component;
class GameObject;
class Transform;

class ObjectClone {
 public:
  // With `worldPose`, position and rotation are world values; otherwise the
  // original's local pose is kept (under `parent`, when given).
  static GameObject* Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                           Transform* parent, bool worldPose);
  // Puts a fresh component on an object being built (no Awake yet).
  static Component* Attach(GameObject* object, std::unique_ptr<Component> component, uint8_t callbacks);
};
