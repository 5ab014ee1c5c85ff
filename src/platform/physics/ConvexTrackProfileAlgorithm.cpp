/*
 * Collides one convex shape with level ground by walking the ground's triangles near it and
 * letting Bullet's triangle callback gather the contacts in one manifold. CreateFunc works out
 * from the shape types which side is the ground, and processCollision uses that to put each pair
 * in convex, ground order. The callback has to be primed with the pair before the triangles are
 * walked, and lets go of it afterwards.
 */
#include "platform/physics/ConvexTrackProfileAlgorithm.h"

#include "platform/physics/TrackProfileShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace {

bool IsGround(const btCollisionObjectWrapper* w) {
  return w->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE;
}

}  // namespace

ConvexTrackProfileAlgorithm::ConvexTrackProfileAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                         const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1, bool first)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      triangles(ci.m_dispatcher1, body0, body1, first),
      groundFirst(first) {}

void ConvexTrackProfileAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1,
                                                   const btDispatcherInfo& info, btManifoldResult* result) {
  const btCollisionObjectWrapper* convex = groundFirst ? body1 : body0;
  const btCollisionObjectWrapper* groundSide = groundFirst ? body0 : body1;
  // The cast is unchecked, so this algorithm may only be registered for pairs whose concave side
  // is a TrackProfileShape.
  const auto* ground = static_cast<const TrackProfileShape*>(groundSide->getCollisionShape());
  result->setPersistentManifold(triangles.m_manifoldPtr);
  // This works out the convex's box in the ground's frame, widened by the margin; the triangle
  // walk below reads that box, so it must come first.
  triangles.setTimeStepAndCounters(ground->getMargin(), info, convex, groundSide, result);
  triangles.m_manifoldPtr->setBodies(convex->getCollisionObject(), groundSide->getCollisionObject());
  ground->processAllTriangles(&triangles, triangles.getAabbMin(), triangles.getAabbMax());
  result->refreshContactPoints();
  // The wrappers live only for this call, while the callback lives as long as the pair, so it must
  // not keep pointers to them.
  triangles.clearWrapperData();
}

void ConvexTrackProfileAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (triangles.m_manifoldPtr) manifolds.push_back(triangles.m_manifoldPtr);
}

btCollisionAlgorithm* ConvexTrackProfileAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  // Bullet owns the memory of its algorithms: it frees them through the dispatcher.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexTrackProfileAlgorithm));
  return new (memory) ConvexTrackProfileAlgorithm(ci, body0, body1, IsGround(body0));
}
