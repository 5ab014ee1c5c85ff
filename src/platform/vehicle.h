#pragma once
// The vehicle layer: the controller that drives a car body on its wheel colliders, its
// wheels with their models, and the follow camera's framing of each car.

#include "platform/physics.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
