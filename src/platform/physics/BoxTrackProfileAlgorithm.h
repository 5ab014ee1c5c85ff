#pragma once
// Contacts of a box (a car's body part, a crate) with level ground. Bullet's general
// route tests the box against every nearby ground triangle with GJK, which was most of
// a driving step; the ground is a line extruded along z, so the contacts follow from
// the line directly and cost a few dot products:
//  - each box corner under a segment (within its span) touches that segment, along the
//    segment's normal;
//  - each crest of the line (and each end of it) inside the box touches the box face it
//    presses into, if that face looks down into the ground at that crest.
// Contacts go into one persistent manifold like every Bullet pair, so the solver's warm
// start, the contact callbacks and the sleeping rules see no difference.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

class BoxTrackProfileAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BoxTrackProfileAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1);
  ~BoxTrackProfileAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // no swept test: the step is short against the sizes the game uses
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered for (box, ground) and (ground, box); the order is read from the shapes.
  struct CreateFunc : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* manifold = nullptr;
  bool ownManifold = false;
};
