#include "platform/physics/TrackProfileShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Unit(Vector2 v) {
  float m = v.Magnitude();
  return m > 0 ? v / m : Vector2{};
}

// Rays and round shapes get the surface a little wider in z than they asked for, so a
// ray lying in a plane of constant z still meets triangles of some area.
constexpr float kTrianglePadZ = 0.5f;

}  // namespace

TrackProfileShape::TrackProfileShape(const std::vector<Vector2>& input, float hd, float thick)
    : halfDepth(hd), thickness(thick) {
  m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
  m_collisionMargin = 0;
  std::vector<Vector2> pts;
  pts.reserve(input.size());
  for (Vector2 p : input) {
    if (!pts.empty()) {
      Vector2 d = p - pts.back();
      if (d.x * d.x + d.y * d.y < 1e-8f) continue;  // repeated point
    }
    pts.push_back(p);
  }
  if (pts.size() < 2) return;

  segments.reserve(pts.size() - 1);
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Segment s;
    s.a = pts[i];
    s.d = pts[i + 1] - pts[i];
    s.invLength2 = 1.0f / (s.d.x * s.d.x + s.d.y * s.d.y);
    s.n = Unit({-s.d.y, s.d.x});
    s.minX = std::min(pts[i].x, pts[i + 1].x);
    s.maxX = std::max(pts[i].x, pts[i + 1].x);
    s.minY = std::min(pts[i].y, pts[i + 1].y);
    s.maxY = std::max(pts[i].y, pts[i + 1].y);
    segments.push_back(s);
  }

  // Corners: a crest (the line turns clockwise) can press into a face lying on it, and
  // so can both ends of the line, where the ground drops away as a wall.
  corners.resize(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Corner& c = corners[i];
    c.p = pts[i];
    if (i == 0) {
      c.convex = true;
      c.coneFrom = Unit(-segments.front().d);
      c.coneTo = segments.front().n;
    } else if (i + 1 == pts.size()) {
      c.convex = true;
      c.coneFrom = segments.back().n;
      c.coneTo = Unit(segments.back().d);
    } else {
      const Segment& before = segments[i - 1];
      const Segment& after = segments[i];
      c.convex = Cross(before.d, after.d) < 0;
      c.coneFrom = before.n;
      c.coneTo = after.n;
    }
  }

  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (Vector2 p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  boundsMin = btVector3(minX, minY - thickness, -halfDepth);
  boundsMax = btVector3(maxX, maxY, halfDepth);

  // About one segment per cell; a long segment sits in every cell it spans.
  const float span = maxX - minX;
  const size_t n = segments.size();
  cellCount = span > 0 ? static_cast<int>(std::min<size_t>(n, 1u << 20)) : 1;
  cellOrigin = minX;
  cellsPerUnit = span > 0 ? static_cast<float>(cellCount) / span : 1.0f;
  for (Segment& s : segments) s.firstCell = Cell(s.minX);
  std::vector<uint32_t> counts(static_cast<size_t>(cellCount) + 1, 0);
  for (const Segment& s : segments)
    for (int c = Cell(s.minX); c <= Cell(s.maxX); ++c) ++counts[static_cast<size_t>(c)];
  cellStart.assign(static_cast<size_t>(cellCount) + 1, 0);
  for (int c = 0; c < cellCount; ++c) cellStart[c + 1] = cellStart[c] + counts[c];
  cellItems.resize(cellStart.back());
  std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
  for (uint32_t i = 0; i < n; ++i)
    for (int c = Cell(segments[i].minX); c <= Cell(segments[i].maxX); ++c) cellItems[fill[c]++] = i;
}

void TrackProfileShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
  const float z0 = std::max(-halfDepth, static_cast<float>(aabbMin.z()) - kTrianglePadZ);
  const float z1 = std::min(halfDepth, static_cast<float>(aabbMax.z()) + kTrianglePadZ);
  if (!(z0 < z1)) return;
  const float lowY = static_cast<float>(aabbMin.y()), highY = static_cast<float>(aabbMax.y());
  ForEachSegment(static_cast<float>(aabbMin.x()), static_cast<float>(aabbMax.x()), [&](uint32_t i) {
    const Segment& s = segments[i];
    if (s.maxY < lowY || s.minY > highY) return;
    const Vector2 b = s.a + s.d;
    // Wound so the face normal points out of the ground; numbered as two per segment.
    btVector3 tri[3] = {{s.a.x, s.a.y, z0}, {s.a.x, s.a.y, z1}, {b.x, b.y, z1}};
    callback->processTriangle(tri, 0, static_cast<int>(2 * i));
    btVector3 tri2[3] = {{s.a.x, s.a.y, z0}, {b.x, b.y, z1}, {b.x, b.y, z0}};
    callback->processTriangle(tri2, 0, static_cast<int>(2 * i + 1));
  });
}

void TrackProfileShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
  btTransformAabb(boundsMin, boundsMax, getMargin(), t, aabbMin, aabbMax);
}

void TrackProfileShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
  inertia.setValue(0, 0, 0);  // level ground never moves
}
