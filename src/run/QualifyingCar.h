#pragma once
// Which colliders count as the player's car for the level's trigger zones: the
// object of the collider's attached body (the car root, even while a platform
// carries it as a child), tagged "Player", named with at least 6 characters and
// not one of the car's detached "Sphere" colliders, carrying the frame smoother.

class Collider;
class GameObject;

class QualifyingCar {
 public:
  // The car's root for a collider: its attached body's object, else its own root.
  static GameObject* RootOf(const Collider& collider);
  // `needSmoother` false: the exit test, which drops the smoother condition.
  static bool Is(const GameObject* root, bool needSmoother = true);
};
