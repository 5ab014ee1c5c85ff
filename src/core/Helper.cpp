#include "core/Helper.h"

#include "platform/engine.h"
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

void Helper::CheckInternetConnection(const Component& owner, std::function<void(bool)> done) {
  if (!done) return;
  if (!Reachability::IsInstalled()) {
    done(false);
    return;
  }
  // The answer comes back on the main thread later; it is dropped when the
  // owner has gone by then, as a routine stops with its owner.
  Reachability::Get().CheckConnection([owner = Ref<Component>(&owner), done = std::move(done)](bool reachable) {
    if (owner) done(reachable);
  });
}
