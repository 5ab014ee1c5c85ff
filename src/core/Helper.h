#pragma once
// Small shared operations: a timer as "mm:ss", the angle between two unit
// vectors, and a one-off check that a well-known web page answers.

#include "platform/math.h"

class Component;

#include <functional>
#include <string>

class Helper {
 public:
  // Minutes and seconds of `seconds`, two digits each, joined by ":"; a part
  // that is 0 or negative is "00"; whole hours are not shown (3700 -> "01:40").
  static std::string GetTimerAsString(int seconds);
  // The angle in radians between unit vectors a and b (the dot product clamped to -1..1).
  static float DotProductAngle(Vector3 a, Vector3 b);
  // Asks for a well-known page and, once the request has ended, calls `done`
  // with true when it ended without an error (at once with false without a
  // reachability service). Like a routine of `owner`, it ends with its owner:
  // an answer arriving after the owner has gone is dropped.
  static void CheckInternetConnection(const Component& owner, std::function<void(bool)> done);
};
