/*
 * Turns its object by a fixed angle each physics step. A field of 90 with a 0.02 s frame at Start
 * becomes 1.8 degrees per step.
 */
#include "garage/MenAndWomenAutoRotate.h"

DUSTLINE_COMPONENT(MenAndWomenAutoRotate)

void MenAndWomenAutoRotate::Describe(FieldVisitor& f) {
  f("rotation_x", rotation_x);
  f("rotation_y", rotation_y);
  f("rotation_z", rotation_z);
}

void MenAndWomenAutoRotate::Start() {
  rotation_x *= Time::deltaTime;
  rotation_y *= Time::deltaTime;
  rotation_z *= Time::deltaTime;
}

void MenAndWomenAutoRotate::FixedUpdate() { transform->Rotate(Vector3{rotation_x, rotation_y, rotation_z}); }
