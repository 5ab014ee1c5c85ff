/*
 * Lists the framing settings of a car by name for the field visitor, and forgets the current
 * settings when the engine resets.
 */
#include "platform/vehicle/VehicleCamera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"

DUSTLINE_COMPONENT(VehicleCamera)
DUSTLINE_ON_ENGINE_RESET([] { VehicleCamera::current.Reset(); });

void VehicleCamera::Describe(FieldVisitor& f) {
  f("minFOV", minFOV);
  f("maxFOV", maxFOV);
  f("maxYaw", maxYaw);
  f("maxLead", maxLead);
  f("forwardOffset", forwardOffset);
  f("height", height);
  f("depthOffset", depthOffset);
}
