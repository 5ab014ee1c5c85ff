/*
 * Rotation, vector and rounding helpers. Angles are degrees at the interface and radians inside.
 * Blended or constructed rotations are normalised before they are returned, and degenerate input
 * such as zero-length or parallel vectors is caught before it can cause a division by zero. Euler
 * and EulerAngles rely on the same turn order, so one cannot change without the other.
 */
#include "platform/math.h"

#include <algorithm>

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to the object as z, then x, then y: q = qy * qx * qz.
  auto axis = [](float deg, Vector3 a) { return AngleAxis(deg, a); };
  return axis(yDeg, Vector3::Up()) * axis(xDeg, Vector3::Right()) * axis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A quaternion holds half the turn: 90 degrees about (0, 1, 0) gives (0, 0.707, 0, 0.707).
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-9f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below about 3.6 degrees of turn sin(theta) gets close to 0, so a straight blend replaces the
  // division.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(std::min(d, 1.0f));
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // fabs treats q and -q as equal, and min keeps rounding from pushing acos out of its domain.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Turns under about 0.16 degrees count as 0, which makes RotateTowards snap to its target.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): rotation matrix of q = qy * qx * qz.
  Quaternion q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  ex = std::asin(sinX);
  // Past about 89.2 degrees of x tilt both atan2 calls would get arguments near 0 and give noise.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Gimbal lock: fold the z turn into y.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  auto wrap = [](float rad) {
    float d = std::fmod(rad * Mathf::Rad2Deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in [0,
    // 360).
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// The result lies in (-180, 180]: from 350 to 10 the remainder is -340, which becomes 20.
float Mathf::DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (d < 1e-15f) return 0;
  float c = std::clamp(Dot(from, to) / d, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // Returning the target itself gives exact arrival without overshoot. A negative step moves away
  // from the target.
  if (m <= maxDistanceDelta || m < 1e-9f) return target;
  return current + d / m * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float m = v.Magnitude();
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // Forward is parallel to `up`, so no right axis exists; the shortest turn is used and `up` is
  // ignored.
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be large, which avoids dividing by
  // nearly 0. No rotation has trace 3, so s = 4 and w = 1; a half turn about y has trace -1 and
  // takes the m11 branch with y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return Identity();
  // Opposite vectors have a zero cross product, so a perpendicular axis is picked; the second
  // choice serves when `a` runs along Right().
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Yields the half angle without trigonometry: at 90 degrees the cross product has length 1 and w
  // is 1, both 0.707 once normalised.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3. A negative limit is clamped to t = 0 by Slerp.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

double Mathf::RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value)) return value;
  // rint follows the default rounding mode, which sends halves to even.
  return std::nearbyint(value);
}

namespace {
// Casting a double outside the int range is undefined behaviour, so it is clamped first: 1e12
// gives 2147483647.
int SaturateToInt(double r) {
  if (std::isnan(r)) return 0;
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}
}  // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Mathf::RoundToInt(double value) { return SaturateToInt(RoundHalfEven(value)); }
int Mathf::FloorToInt(double value) { return SaturateToInt(std::floor(value)); }
int Mathf::CeilToInt(double value) { return SaturateToInt(std::ceil(value)); }
