#pragma once
// Contacts of every other convex shape (spheres, capsules, hulls, cylinders) with level
// ground: the shape meets the ground's triangles near it, one by one, with Bullet's own
// convex-triangle routines, all into one persistent manifold.
//
// Bullet's general convex-concave routine cannot be used here: it takes every concave
// shape of the custom kind for one of its signed-distance shapes (the two share a type
// number) and reads the ground through that class, so a ball found no contact at all and
// fell through. Boxes have their own routine (BoxTrackProfileAlgorithm).

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

class ConvexTrackProfileAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  ConvexTrackProfileAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1, bool groundFirst);

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // no swept test, as for boxes: the step is short against the sizes the game uses
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered for (convex, ground) and (ground, convex); the order is read from the shapes.
  struct CreateFunc : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btConvexTriangleCallback triangles;  // owns the pair's manifold and its per-triangle algorithms
  bool groundFirst;
};
