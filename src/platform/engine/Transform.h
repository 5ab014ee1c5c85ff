#pragma once
// Where an object is: its pose relative to its parent (local) and in the world,
// and its place among its parent's ordered children. Every game object has
// exactly one, made with it. World values are cached and recomputed after a
// change of the object or of any of its parents.

#include "platform/engine/Component.h"
#include "platform/math.h"

#include <string_view>
#include <vector>

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // --- local pose (relative to the parent) ---
  Vector3 LocalPosition() const { return localPosition; }
  Quaternion LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }
  // Euler degrees, each in 0..360.
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // --- world pose ---
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Euler degrees, each in 0..360.
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  // The world scale, ignoring any skew a rotated parent would give.
  Vector3 LossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  // --- moving ---
  void Translate(Vector3 offset, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Turns the object so forward points at `target`.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

  // --- between spaces ---
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(Vector3 local) const;
  Vector3 InverseTransformDirection(Vector3 world) const;
  Vector3 TransformVector(Vector3 local) const;
  Vector3 InverseTransformVector(Vector3 world) const;

  // --- hierarchy ---
  Transform* Parent() const { return parent; }
  Transform* Root() const;
  // Moves the object under `newParent` (nullptr: to the scene root). With
  // `worldPositionStays` the world pose is kept, else the local pose is.
  // A parent inside the object's own subtree is refused (logged).
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  // nullptr (logged) when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  // A descendant by name or by path "A/B/C" below this one; nullptr when none.
  // Unlike GameObject::Find it also finds hidden objects.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

  // --- sibling order (drawing order of interface elements) ---
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Set whenever the world pose changes (also through a parent); whoever reads it clears it.
  bool hasChanged = true;

 private:
  friend class World;
  void MarkDirty();
  void UpdateWorld() const;
  std::vector<Transform*>& SiblingList() const;

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();
  Transform* parent = nullptr;
  std::vector<Transform*> children;  // in sibling order
  int32_t rootSlot = -1;  // place in its scene's roots while it is a root (a hint)

  // World pose cache; valid while !dirty. Dirty propagates down, so a clean
  // object always has clean ancestors.
  mutable bool dirty = true;
  mutable Vector3 worldPosition;
  mutable Quaternion worldRotation;
  mutable Vector3 worldScale = Vector3::One();
};
