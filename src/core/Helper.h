#pragma once
// Small shared operations: a timer as "mm:ss", the angle between two unit
// vectors, and a one-off check that a well-known web page answers.

#include "platform/engine/Routine.h"
#include "platform/math.h"

#include <functional>
#include <string>

class Helper {
 public:
  // Minutes and seconds of `seconds`, two digits each, joined by ":"; a part
  // that is 0 or negative is "00"; whole hours are not shown (3700 -> "01:40").
  static std::string GetTimerAsString(int seconds);
  // The angle in radians between unit vectors a and b (the dot product clamped to -1..1).
  static float DotProductAngle(Vector3 a, Vector3 b);
  // A routine: asks for a well-known page and, once the request has ended,
  // calls `done` with true when it ended without an error (false without a
  // reachability service). Start it on the component that waits for it.
  static Routine CheckInternetConnection(std::function<void(bool)> done);
};
