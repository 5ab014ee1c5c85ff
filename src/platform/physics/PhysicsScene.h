#pragma once
// The scene side of the physics: which colliders wait to join a body, which bodies
// draw interpolated poses, and the step the frame loop runs (bind, step the Bullet
// world, then call the contact callbacks). One per running engine.

#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

class Collider;
class Rigidbody;
class ContactDispatcher;

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();

  static PhysicsScene& Current();
  static bool Exists();
  static void Reset();

  // A collider is bound before the next step or query, once its body exists.
  void QueueBind(Collider* collider);
  void FlushBinds();

  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);

  // One fixed physics step, then its contact callbacks.
  void Step(float dt);
  // Before each step: interpolating bodies show their physics pose again.
  void ShowPhysicsPoses();
  // After the frame's steps: the drawn pose of interpolating bodies at `alpha`.
  void Interpolate(float alpha);

  ContactDispatcher& Contacts() { return *contacts; }

 private:
  std::vector<Ref<Collider>> pendingBinds;
  std::vector<Rigidbody*> bodies;  // in creation order
  std::unique_ptr<ContactDispatcher> contacts;
};
