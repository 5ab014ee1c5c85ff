#pragma once
// The base of joints: ties this object's body to another body (or to the world when
// none is given). The Bullet constraint is made on the first physics step after the
// joint is shown and removed when it is hidden or destroyed, which frees the body.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <memory>

class Rigidbody;
class btTypedConstraint;
class btRigidBody;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 anchor;          // in this object's frame
  Vector3 axis{1, 0, 0};   // in this object's frame
  bool enableCollision = false;
  float breakForce = 0;    // 0: unbreakable

  ~Joint() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;
  bool IsJoined() const { return constraint != nullptr; }

 protected:
  // The constraint between a (this body) and b (the connected body, or nullptr for the world).
  virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b) = 0;

 private:
  void Join();
  void Release();
  std::unique_ptr<btTypedConstraint> constraint;
  bool connectedBodyWas = false;
};
