/*
 * Checks that Euler angles survive conversion to a quaternion and back, and which way a quarter
 * turn about y points forward.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

TEST(Math, EulerRoundTripsInEngineRange) {
  for (Vector3 e : {Vector3{0, 90, 0}, Vector3{30, 45, 60}, Vector3{350, 10, 200}, Vector3{0, 0, 180}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    // The rotations are compared, not the angles, because different triples can describe the same
    // rotation.
    EXPECT_LT(Quaternion::Angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
    EXPECT_GE(back.x, 0.0f); EXPECT_LT(back.x, 360.0f);
    EXPECT_GE(back.y, 0.0f); EXPECT_LT(back.y, 360.0f);
  }
}

TEST(Math, UprightCarFacesPlusX) {
  // Upright is (0, 90, 0): the car's forward (+z local) points along world +x.
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}
