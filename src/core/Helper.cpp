#include "core/Helper.h"

#include "platform/reachability.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

namespace {
std::string TwoDigits(int part) { return part <= 0 ? "00" : fmt::format("{:02d}", part); }
}  // namespace

std::string Helper::GetTimerAsString(int seconds) {
  // Negative durations show as 00:00: both parts come out 0 or below.
  const int minutes = (seconds / 60) % 60;
  const int secs = seconds % 60;
  return TwoDigits(minutes) + ":" + TwoDigits(secs);
}

float Helper::DotProductAngle(Vector3 a, Vector3 b) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
  return std::acos(std::clamp(dot, -1.0f, 1.0f));
}

Routine Helper::CheckInternetConnection(std::function<void(bool)> done) {
  if (!Reachability::IsInstalled()) {
    if (done) done(false);
    co_return;
  }
  // The answer lands in a shared flag: the routine frame may be freed (its owner
  // destroyed) before the answer arrives, and the answer must not touch it then.
  auto answer = std::make_shared<int>(-1);
  Reachability::Get().CheckConnection([answer](bool reachable) { *answer = reachable ? 1 : 0; });
  // A frame at a time rather than a condition wait: a capturing temporary in a
  // co_await expression is destroyed twice by some compilers.
  while (*answer < 0) co_yield nullptr;
  if (done) done(*answer == 1);
}
