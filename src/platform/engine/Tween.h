#pragma once
// Named moves of a value over time, advanced once a frame by the frame loop.
// Names are global: starting a move under a name that is running replaces the
// running one, which stops where it is and whose completion does not run.
//
//   Tween::Move("Move", marker->Position(), end, 0.278f)
//       .OnUpdate([this](Vector3 p) { marker->SetPosition(p); })
//       .OnComplete([this] { Arrived(); })
//       .SetOwner(this);                 // stops with its owner
//   Tween::Value("fade", 0.f, 1.f, 0.5f).SetEase(Ease::InOutSine).OnUpdate(...);
//
// A move started in a frame takes its first step in the next frame; each step
// calls OnUpdate with the value and then, on the last one, OnComplete.

#include "platform/engine/Object.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class Ease : int {
  Linear = 0,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// The eased fraction for a linear fraction t in 0..1.
float EaseValue(Ease ease, float t);

// Changes a move after it was started; every setter returns the same move.
// Setting something on a move that ended or was replaced does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id_) : id(id_) {}
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetOwner(const Object* owner);
  // Runs on unscaled time (pause menus).
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnUpdate(std::function<void(float)> step);      // the x of the value
  TweenHandle& OnUpdate(std::function<void(Vector3)> step);
  // Value and progress (0..1, linear in time) together.
  TweenHandle& OnProgress(std::function<void(Vector3, float)> step);
  TweenHandle& OnComplete(std::function<void()> done);
  bool IsRunning() const;
  uint64_t Id() const { return id; }

 private:
  uint64_t id = 0;
};

class Tween {
 public:
  // A float from `from` to `to`.
  static TweenHandle Value(std::string name, float from, float to, float seconds);
  // A 3-float value (a position, a scale, a colour's rgb) from `from` to `to`.
  static TweenHandle Move(std::string name, Vector3 from, Vector3 to, float seconds);
  // Moves a transform's world position; stops when the transform goes.
  static TweenHandle MoveTransform(std::string name, Transform* target, Vector3 to, float seconds);
  // Scales a transform's local scale; stops when the transform goes.
  static TweenHandle ScaleTransform(std::string name, Transform* target, Vector3 to, float seconds);

  // Stops the move without its completion; false when none runs under the name.
  static bool Stop(std::string_view name);
  static bool IsRunning(std::string_view name);
  // Linear progress 0..1 of the named move; -1 when none runs.
  static float Progress(std::string_view name);
  static void StopAll();
  static size_t RunningCount();
};
