#pragma once
// The Bullet shape of level ground: a line of (x, y) points extruded along z, solid for
// `thickness` below the line. Boxes meet it through their own contact routine
// (BoxTrackProfileAlgorithm) that works on the segments directly; rays and other shapes
// get the triangles of the few segments inside their bounds, cut to the z range asked.
//
// Segments are found through a grid of buckets along x, so a query costs the same on a
// 20 m test ground and on a 5 km level.

#include "platform/math.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class TrackProfileShape : public btConcaveShape {
 public:
  struct Segment {
    Vector2 a;           // start point
    Vector2 d;           // end minus start
    Vector2 n;           // unit normal, out of the ground (left of the walking direction)
    float invLength2 = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int firstCell = 0;  // the grid cell holding minX
  };
  // The start point of a segment (or the end of the last one) seen as a corner.
  struct Corner {
    Vector2 p;
    bool convex = false;  // a crest or an end of the line: it can press into a face
    Vector2 coneFrom;     // outward directions of the corner, turning clockwise from this...
    Vector2 coneTo;       // ...to this
  };

  // Repeated points are dropped; needs at least two distinct points (Valid() says).
  TrackProfileShape(const std::vector<Vector2>& points, float halfDepth, float thickness);

  bool Valid() const { return !segments.empty(); }
  float HalfDepth() const { return halfDepth; }
  float Thickness() const { return thickness; }
  const std::vector<Segment>& Segments() const { return segments; }
  // Corner i is the start of segment i; the last one ends the line.
  const std::vector<Corner>& Corners() const { return corners; }

  // Calls f(index) once for every segment whose x range meets [minX, maxX].
  template <class F>
  void ForEachSegment(float minX, float maxX, F&& f) const {
    if (segments.empty() || maxX < boundsMin.x() || minX > boundsMax.x()) return;
    const int first = Cell(minX), last = Cell(maxX);
    for (int c = first; c <= last; ++c) {
      for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
        const uint32_t s = cellItems[k];
        const Segment& seg = segments[s];
        // A segment spanning several cells is told from the first cell both ranges share.
        if (std::max(seg.firstCell, first) != c) continue;
        if (seg.maxX < minX || seg.minX > maxX) continue;
        f(s);
      }
    }
  }

  // --- btCollisionShape ---
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
  void setLocalScaling(const btVector3& scaling) override { localScaling = scaling; }
  const btVector3& getLocalScaling() const override { return localScaling; }
  void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
  const char* getName() const override { return "TrackProfile"; }

 private:
  int Cell(float x) const {
    const float f = (x - cellOrigin) * cellsPerUnit;
    if (!(f > 0)) return 0;  // also NaN
    if (f >= static_cast<float>(cellCount)) return cellCount - 1;
    return static_cast<int>(f);
  }

  std::vector<Segment> segments;
  std::vector<Corner> corners;
  float halfDepth;
  float thickness;
  btVector3 boundsMin, boundsMax;  // of the solid, in the shape's frame
  btVector3 localScaling{1, 1, 1};  // the collider bakes its scale into the points
  float cellOrigin = 0;
  float cellsPerUnit = 1;
  int cellCount = 1;
  std::vector<uint32_t> cellStart;  // cell c holds cellItems[cellStart[c] .. cellStart[c + 1])
  std::vector<uint32_t> cellItems;
};
