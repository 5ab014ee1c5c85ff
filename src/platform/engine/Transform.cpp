/*
 * Keeps an object's local pose, works out its world pose through the chain of parents, and edits
 * the tree of parents and children. The local values are the source: a setter for a world value
 * first converts it into the parent's space and stores the result. Each pose setter ends in
 * MarkDirty, which flags the object and its whole subtree, and the world getters go through
 * UpdateWorld, which recomputes only what is flagged. SetParent also keeps World's root lists and
 * the active state of the branch in step with the new place.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log.h"

#include <algorithm>

namespace {
// An axis scaled to about zero has no inverse and gives 0 instead of a huge or infinite factor, so
// a position set under a flattened parent becomes local 0 on that axis.
Vector3 InverseScale(Vector3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform::~Transform() = default;

// Goes down the whole subtree even where it is already dirty: a reader may have cleared hasChanged
// on a descendant since the last change, and it has to be set again.
void Transform::MarkDirty() {
  dirty = true;
  hasChanged = true;
  for (Transform* c : children) c->MarkDirty();
}

// Climbs to the nearest clean ancestor, then fills the caches on the way back down, so the
// parent's world values are current before they are used here.
void Transform::UpdateWorld() const {
  if (!dirty) return;
  if (parent) {
    parent->UpdateWorld();
    worldRotation = parent->worldRotation * localRotation;
    worldScale = Vector3::Scale(parent->worldScale, localScale);
    // Scale, then rotate, then move: under an unrotated parent at (10,0,0) with scale 2, local
    // (3,0,0) gives world (16,0,0).
    worldPosition = parent->worldPosition + parent->worldRotation * Vector3::Scale(parent->worldScale, localPosition);
  } else {
    worldPosition = localPosition;
    worldRotation = localRotation;
    worldScale = localScale;
  }
  dirty = false;
}

// --- local ---

void Transform::SetLocalPosition(Vector3 p) {
  localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition = p;
  localRotation = q.Normalized();
  MarkDirty();
}

// --- world ---

Vector3 Transform::Position() const {
  UpdateWorld();
  return worldPosition;
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale;
}

void Transform::SetPosition(Vector3 p) {
  if (parent) {
    parent->UpdateWorld();
    // Undoes the steps of UpdateWorld in reverse order. With an unrotated parent at (10,0,0) and
    // scale 2, world (16,0,0) gives 6, then local 3.
    localPosition = Vector3::Scale(InverseScale(parent->worldScale),
                                   Quaternion::Inverse(parent->worldRotation) * (p - parent->worldPosition));
  } else {
    localPosition = p;
  }
  MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
  q = q.Normalized();
  if (parent) {
    parent->UpdateWorld();
    localRotation = (Quaternion::Inverse(parent->worldRotation) * q).Normalized();
  } else {
    localRotation = q;
  }
  MarkDirty();
}

// Both conversions read only the parent's pose, so neither call disturbs what the other stored.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetRotation(q);
  SetPosition(p);
}

// --- moving ---

void Transform::Translate(Vector3 offset, Space relativeTo) {
  // A Self offset is rotated but not scaled, so the object moves by the offset's own length in
  // world units whatever its scale.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion e = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes; the World case multiplies on the
  // left of the world rotation, which turns about the world's axes.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation * e);
  else SetRotation(e * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Swings the arm from the point to the object, then turns the object by the same amount, so it
  // keeps the same side towards the point.
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - Position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // is.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

// --- spaces ---

Vector3 Transform::TransformPoint(Vector3 local) const {
  UpdateWorld();
  return worldPosition + worldRotation * Vector3::Scale(worldScale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  UpdateWorld();
  return Vector3::Scale(InverseScale(worldScale), Quaternion::Inverse(worldRotation) * (world - worldPosition));
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Rotation() * local; }

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Quaternion::Inverse(Rotation()) * world;
}

Vector3 Transform::TransformVector(Vector3 local) const {
  UpdateWorld();
  return worldRotation * Vector3::Scale(worldScale, local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
  UpdateWorld();
  return Vector3::Scale(InverseScale(worldScale), Quaternion::Inverse(worldRotation) * world);
}

// --- hierarchy ---

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->parent) t = t->parent;
  return const_cast<Transform*>(t);
}

// An object counts as a child of itself here, which SetParent relies on.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == ancestor) return true;
  return false;
}

// The returned list is the live one, of the parent or of the scene's roots, so a change made
// through it reorders the real siblings.
std::vector<Transform*>& Transform::SiblingList() const {
  if (parent) return parent->children;
  return World::Get().RootsOf(gameObject->sceneHandle);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  // Also refuses the object itself as parent. A loop in the tree would keep Root, IsChildOf and
  // MarkDirty from ending.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Engine: '{}' cannot be put under '{}', which lies inside it", gameObject->name,
               newParent->gameObject->name);
    return;
  }
  World& w = World::Get();
  const bool wasActive = gameObject->ActiveInHierarchy();
  // The pose and the scene have to be read while the old parent is still linked, since they come
  // from the old chain.
  const Vector3 pos = Position();
  const Quaternion rot = Rotation();
  const Vector3 scale = LossyScale();
  const int scene = Root()->gameObject->sceneHandle;

  if (parent) {
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), this), parent->children.end());
    parent->MarkDirty();
  } else {
    w.RemoveRoot(gameObject->sceneHandle, this);
  }
  parent = newParent;
  if (newParent) {
    newParent->children.push_back(this);
  } else {
    // A child that becomes a root stays in the scene its former root belonged to.
    gameObject->sceneHandle = scene;
    w.AddRoot(scene, this);
  }
  if (worldPositionStays) {
    if (newParent) {
      newParent->UpdateWorld();
      localScale = Vector3::Scale(scale, InverseScale(newParent->worldScale));
    } else {
      localScale = scale;
    }
    // Local scale first: SetPosition divides by the new parent's scale only.
    SetRotation(rot);
    SetPosition(pos);
  }
  MarkDirty();

  const bool isActive = gameObject->ActiveInHierarchy();
  // Only a change in the effective state is passed on, as when an active object moves under a
  // hidden parent. Objects still being built or already destroyed are left out.
  if (wasActive != isActive && !gameObject->building && !gameObject->IsDestroyed()) {
    if (isActive) w.ActivateBranch(gameObject);
    else w.DeactivateBranch(gameObject);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("Engine: child {} of '{}' asked for; it has {}", index, gameObject->name, ChildCount());
    return nullptr;
  }
  return children[static_cast<size_t>(index)];
}

// Each part is matched against direct children only, and the first match in sibling order is taken
// without going back: "A/B" gives nullptr if the first A has no B, even when a second A has one.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->children)
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

void Transform::DetachChildren() {
  // SetParent erases from children, so the loop needs its own copy.
  std::vector<Transform*> copy = children;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
  const auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts places after the removal: moving A to 1 in A, B, C leaves B, C and gives B,
  // A, C.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  // Moving one root shifts others, so all the slots of the list are numbered again.
  if (!parent)
    for (size_t i = 0; i < list.size(); ++i) list[i]->rootSlot = static_cast<int32_t>(i);
}

void Transform::SetAsLastSibling() {
  auto& list = SiblingList();
  // The size is one past the last place once the object is taken out; SetSiblingIndex clamps it to
  // the end.
  SetSiblingIndex(static_cast<int>(list.size()));
}
