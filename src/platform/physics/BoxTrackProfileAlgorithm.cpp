#include "platform/physics/BoxTrackProfileAlgorithm.h"

#include "platform/physics/TrackProfileShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// How far outside a crest's normal cone a face may still look (about two degrees), so a
// face lying flat on a gentle crest is not lost to rounding.
constexpr float kConeSlack = 0.035f;
// A face steeper than this against the x-y plane never meets a crest line end-on.
constexpr float kMinFaceSlope2 = 0.25f;

// Finds the contacts of a box (pose given in the ground's frame) with the ground and
// hands each to emit(point on the ground, normal out of the ground, signed distance),
// all in the ground's frame. Points further apart than `reach` are not contacts.
template <class Emit>
void CollideBox(const btVector3& half, const btTransform& pose, const TrackProfileShape& ground, float reach,
                Emit&& emit) {
  const btMatrix3x3& r = pose.getBasis();
  const btVector3& c = pose.getOrigin();
  const btVector3 axes[3] = {r.getColumn(0), r.getColumn(1), r.getColumn(2)};
  const btVector3 ax = axes[0] * half.x(), ay = axes[1] * half.y(), az = axes[2] * half.z();
  const float ex = std::fabs(ax.x()) + std::fabs(ay.x()) + std::fabs(az.x());
  const float ey = std::fabs(ax.y()) + std::fabs(ay.y()) + std::fabs(az.y());
  const float ez = std::fabs(ax.z()) + std::fabs(ay.z()) + std::fabs(az.z());
  const float hd = ground.HalfDepth();
  if (c.z() - ez > hd + reach || c.z() + ez < -hd - reach) return;
  const auto& segments = ground.Segments();
  const float thickness = ground.Thickness();
  const float lowX = static_cast<float>(c.x()) - ex - reach, highX = static_cast<float>(c.x()) + ex + reach;
  const float lowY = static_cast<float>(c.y()) - ey - reach, highY = static_cast<float>(c.y()) + ey + reach;

  // The segments whose solid band can reach the box, found once for all its corners.
  constexpr int kMaxNear = 64;
  uint32_t nearby[kMaxNear];
  int nearCount = 0;
  bool tooMany = false;
  ground.ForEachSegment(lowX, highX, [&](uint32_t s) {
    const auto& seg = segments[s];
    if (seg.maxY < lowY || seg.minY - thickness > highY) return;
    if (nearCount < kMaxNear) nearby[nearCount++] = s;
    else tooMany = true;
  });
  if (nearCount == 0) return;
  // A box longer than many segments (rare) looks them up corner by corner instead.
  auto forNearby = [&](float x, auto&& f) {
    if (!tooMany) {
      for (int k = 0; k < nearCount; ++k) f(nearby[k]);
    } else {
      ground.ForEachSegment(x - reach, x + reach, f);
    }
  };

  // Box corners against the segments they lie over (or under).
  for (int i = 0; i < 8; ++i) {
    const btVector3 v = c + ((i & 1) ? ax : -ax) + ((i & 2) ? ay : -ay) + ((i & 4) ? az : -az);
    if (std::fabs(v.z()) > hd) continue;  // beside the ground
    const Vector2 p{static_cast<float>(v.x()), static_cast<float>(v.y())};
    int best = -1;
    float bestDistance = 0;
    forNearby(p.x, [&](uint32_t s) {
      const auto& seg = segments[s];
      const Vector2 rel = p - seg.a;
      const float t = Dot(rel, seg.d) * seg.invLength2;
      if (t < 0 || t > 1) return;
      const float distance = Dot(rel, seg.n);
      if (distance >= reach || distance <= -thickness) return;
      // Under several segments (a wall, an overhang): the nearest surface holds it.
      if (best < 0 || distance > bestDistance) {
        best = static_cast<int>(s);
        bestDistance = distance;
      }
    });
    if (best < 0) continue;
    const Vector2 n = segments[static_cast<size_t>(best)].n;
    const Vector2 q = p - n * bestDistance;
    emit(btVector3(q.x, q.y, v.z()), btVector3(n.x, n.y, 0), bestDistance);
  }

  // Crests inside the box against the face they press into.
  const auto& corners = ground.Corners();
  const btVector3 e(axes[0].z(), axes[1].z(), axes[2].z());  // the ground's z axis in the box frame
  auto crest = [&](const TrackProfileShape::Corner& k) {
    if (!k.convex || k.p.x < lowX || k.p.x > highX || k.p.y < lowY || k.p.y > highY) return;
    const btVector3 o = (btVector3(k.p.x, k.p.y, 0) - c) * r;  // r transposed times the offset
    // The part of the crest line (along z) that lies within reach of the box.
    float z0 = -hd, z1 = hd;
    for (int a = 0; a < 3; ++a) {
      const float h = static_cast<float>(half[a]) + reach;
      const float oa = static_cast<float>(o[a]), ea = static_cast<float>(e[a]);
      if (std::fabs(ea) < 1e-6f) {
        if (std::fabs(oa) > h) return;
        continue;
      }
      float za = (-h - oa) / ea, zb = (h - oa) / ea;
      if (za > zb) std::swap(za, zb);
      z0 = std::max(z0, za);
      z1 = std::min(z1, zb);
    }
    if (z0 > z1) return;
    const float ends[2] = {z0, z1};
    const int count = z1 - z0 < 1e-3f ? 1 : 2;
    for (int j = 0; j < count; ++j) {
      const float z = count == 1 ? 0.5f * (z0 + z1) : ends[j];
      const btVector3 local = o + e * z;
      int face = -1;
      float depth = 0;
      btVector3 normal;
      for (int a = 0; a < 3; ++a) {
        const float side = local[a] >= 0 ? 1.0f : -1.0f;
        const float inside = static_cast<float>(half[a]) - std::fabs(static_cast<float>(local[a]));
        const btVector3 out = axes[a] * side;  // the face's outward normal
        const Vector2 m{-static_cast<float>(out.x()), -static_cast<float>(out.y())};
        const float m2 = Dot(m, m);
        if (m2 < kMinFaceSlope2) continue;
        const float slack = kConeSlack * std::sqrt(m2);
        if (Cross(k.coneFrom, m) > slack || Cross(m, k.coneTo) > slack || Dot(m, k.coneFrom + k.coneTo) <= 0) continue;
        if (face < 0 || inside < depth) {
          face = a;
          depth = inside;
          normal = -out;
        }
      }
      if (face >= 0) emit(btVector3(k.p.x, k.p.y, z), normal, -depth);
    }
  };
  auto crestsOf = [&](uint32_t s) {
    crest(corners[s]);
    if (s + 1 == segments.size()) crest(corners[s + 1]);
  };
  if (!tooMany) {
    for (int k = 0; k < nearCount; ++k) crestsOf(nearby[k]);
  } else {
    ground.ForEachSegment(lowX, highX, crestsOf);
  }
}

}  // namespace

BoxTrackProfileAlgorithm::BoxTrackProfileAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1) {
  if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
    manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold = true;
  }
}

BoxTrackProfileAlgorithm::~BoxTrackProfileAlgorithm() {
  if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void BoxTrackProfileAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                                btManifoldResult* result) {
  if (!manifold) return;
  const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper* boxSide = boxFirst ? body0 : body1;
  const btCollisionObjectWrapper* groundSide = boxFirst ? body1 : body0;
  const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
  const auto* ground = static_cast<const TrackProfileShape*>(groundSide->getCollisionShape());
  result->setPersistentManifold(manifold);
  const btTransform& g = groundSide->getWorldTransform();
  const btTransform pose = g.inverseTimes(boxSide->getWorldTransform());
  CollideBox(box->getHalfExtentsWithMargin(), pose, *ground, manifold->getContactBreakingThreshold(),
             [&](const btVector3& point, const btVector3& normal, float distance) {
               // Only touching points are offered. Points still apart (within reach) stay
               // in the manifold once made, but offering them every step makes a box lying
               // over a crest trade its supporting points for the ones in the air, and rock.
               if (distance > 0) return;
               const btVector3 p = g * point;
               const btVector3 n = g.getBasis() * normal;
               // Bullet wants the normal pointing at the first body and the point on the second.
               if (boxFirst) result->addContactPoint(n, p, distance);
               else result->addContactPoint(-n, p + n * distance, distance);
             });
  if (ownManifold) result->refreshContactPoints();
}

void BoxTrackProfileAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold && ownManifold) manifolds.push_back(manifold);
}

btCollisionAlgorithm* BoxTrackProfileAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  // Bullet owns the memory of its algorithms: it frees them through the dispatcher.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTrackProfileAlgorithm));
  return new (memory) BoxTrackProfileAlgorithm(ci, body0, body1);
}
