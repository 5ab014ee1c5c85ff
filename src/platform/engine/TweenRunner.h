/*
 * Keeps one record per started move, found by id or by name, so a TweenHandle can carry just a
 * number. Records sit behind unique_ptr, so a reference to one stays valid when the vector grows.
 */
#pragma once
// The running named moves behind Tween; advanced once a frame by the frame loop.

#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TweenRecord {
  uint64_t id = 0;
  std::string name;
  Vector3 from, to;
  float duration = 0;
  float elapsed = 0;
  float delay = 0;
  Ease ease = Ease::Linear;
  ObjectId owner;
  bool hasOwner = false;
  ObjectId target;  // the transform moved, if any
  bool unscaled = false;
  bool alive = true;
  int startFrame = 0;
  std::function<void(Vector3)> vectorStep;
  std::function<void(float)> floatStep;
  std::function<void(Vector3, float)> progressStep;
  std::function<void()> complete;
};

class TweenRunner {
 public:
  static TweenRunner& Get();
  TweenRecord& Start(std::string name, Vector3 from, Vector3 to, float seconds);
  TweenRecord* Find(uint64_t id);
  TweenRecord* FindByName(std::string_view name);
  bool StopByName(std::string_view name);
  size_t Count() const;
  void Run();
  void Reset();

 private:
  std::vector<std::unique_ptr<TweenRecord>> tweens;
  // Starts at 1, which leaves 0 to a default TweenHandle and a fresh record.
  uint64_t nextId = 1;
  bool running = false;
};
