/*
 * Runs named moves that carry a value from a start to an end over time and hand it to callbacks.
 * Tween's functions create a record in TweenRunner and return a handle, which holds just the id
 * and looks the record up on each use. Run, meant to be called once a frame, advances the clock of
 * each live record, eases the progress, calls the steps and at the end the completion. A stopped
 * record is only marked dead; Run removes it after its loop, so callbacks can start and stop moves
 * freely while the loop is going.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Transform.h"
#include "platform/engine/TweenRunner.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

// Maps progress 0..1 to an eased share of the way. The Back and Elastic curves leave that range on
// purpose: OutBack at 0.5 gives about 1.088 and InBack at 0.5 about -0.088, so users of the result
// must not clamp it.
float EaseValue(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut curves join two halves at 0.5: here 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
    case Ease::OutSine: return std::sin(t * Mathf::PI / 2);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
    // The power alone would give about 0.001 at 0, so the ends of the Expo curves are set exactly.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      // Four parabolas, each shifted to its own low point. At 0.5 the second applies: t becomes
      // about -0.045 and the result is 0.0156 + 0.75, about 0.766.
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic: {
      // At 1 the formula would give about 1.0005, so the ends are returned as they are.
      if (t <= 0 || t >= 1) return t;
      constexpr float c4 = (2 * Mathf::PI) / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
  }
  return t;
}

// --- handle ---

TweenHandle& TweenHandle::SetEase(Ease ease) {
  // The handle's setters look the move up by id and do nothing once it has ended or been stopped,
  // so a handle can be kept longer than its move.
  if (auto* t = TweenRunner::Get().Find(id)) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetOwner(const Object* owner) {
  if (auto* t = TweenRunner::Get().Find(id)) {
    // A null owner unties the move again. With an owner, Run stops the move once that object can
    // no longer be looked up.
    t->owner = owner ? owner->Id() : ObjectId{};
    t->hasOwner = owner != nullptr;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto* t = TweenRunner::Get().Find(id)) t->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* t = TweenRunner::Get().Find(id)) t->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> step) {
  // Receives only the x of the value, which is where Value puts its number.
  if (auto* t = TweenRunner::Get().Find(id)) t->floatStep = std::move(step);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(Vector3)> step) {
  // There is one vector step per move, and MoveTransform and ScaleTransform keep their setter in
  // it; a function given here replaces that setter. OnProgress has a slot of its own and can be
  // added beside it.
  if (auto* t = TweenRunner::Get().Find(id)) t->vectorStep = std::move(step);
  return *this;
}
TweenHandle& TweenHandle::OnProgress(std::function<void(Vector3, float)> step) {
  if (auto* t = TweenRunner::Get().Find(id)) t->progressStep = std::move(step);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
  if (auto* t = TweenRunner::Get().Find(id)) t->complete = std::move(done);
  return *this;
}
bool TweenHandle::IsRunning() const { return TweenRunner::Get().Find(id) != nullptr; }

// --- starting ---

TweenHandle Tween::Value(std::string name, float from, float to, float seconds) {
  // A plain number travels in x, so the runner handles a single kind of value.
  return TweenHandle(TweenRunner::Get().Start(std::move(name), {from, 0, 0}, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::Move(std::string name, Vector3 from, Vector3 to, float seconds) {
  return TweenHandle(TweenRunner::Get().Start(std::move(name), from, to, seconds).id);
}

TweenHandle Tween::MoveTransform(std::string name, Transform* target, Vector3 to, float seconds) {
  // Returns before Start, so a running move of the same name is not replaced.
  if (!target) return {};
  // The start position is read now, not when a delay ends, so a target moved during the delay
  // jumps back to it at the first step.
  TweenRecord& t = TweenRunner::Get().Start(std::move(name), target->Position(), to, seconds);
  Ref<Transform> ref(target);
  // Lets Run stop the move when the target is gone; the check in the step covers a target that
  // goes in between.
  t.target = target->Id();
  t.vectorStep = [ref](Vector3 p) {
    if (ref) ref->SetPosition(p);
  };
  return TweenHandle(t.id);
}

TweenHandle Tween::ScaleTransform(std::string name, Transform* target, Vector3 to, float seconds) {
  if (!target) return {};
  TweenRecord& t = TweenRunner::Get().Start(std::move(name), target->LocalScale(), to, seconds);
  Ref<Transform> ref(target);
  t.target = target->Id();
  t.vectorStep = [ref](Vector3 s) {
    if (ref) ref->SetLocalScale(s);
  };
  return TweenHandle(t.id);
}

bool Tween::Stop(std::string_view name) { return TweenRunner::Get().StopByName(name); }
bool Tween::IsRunning(std::string_view name) { return TweenRunner::Get().FindByName(name) != nullptr; }
float Tween::Progress(std::string_view name) {
  const TweenRecord* t = TweenRunner::Get().FindByName(name);
  if (!t) return -1;
  // The share of time passed, before easing. A move of no length counts as complete, which also
  // avoids dividing by zero.
  return t->duration > 0 ? Mathf::Clamp01(t->elapsed / t->duration) : 1.0f;
}
void Tween::StopAll() { TweenRunner::Get().Reset(); }
size_t Tween::RunningCount() { return TweenRunner::Get().Count(); }

// --- running ---

TweenRunner& TweenRunner::Get() {
  static TweenRunner runner;
  return runner;
}

// Names are unique among live moves. The returned reference stays good when the list grows,
// because the list holds pointers to the records, but not after the record is erased.
TweenRecord& TweenRunner::Start(std::string name, Vector3 from, Vector3 to, float seconds) {
  StopByName(name);  // the replaced move stops where it is, without completing
  auto t = std::make_unique<TweenRecord>();
  t->id = nextId++;
  t->name = std::move(name);
  t->from = from;
  t->to = to;
  t->duration = std::max(0.0f, seconds);
  t->startFrame = Time::frameCount;
  tweens.push_back(std::move(t));
  return *tweens.back();
}

// A record that is dead but not yet removed counts as not found.
TweenRecord* TweenRunner::Find(uint64_t id) {
  // From the back: handles are mostly used on the move just started.
  for (auto it = tweens.rbegin(); it != tweens.rend(); ++it)
    if ((*it)->id == id) return (*it)->alive ? it->get() : nullptr;
  return nullptr;
}

TweenRecord* TweenRunner::FindByName(std::string_view name) {
  for (auto& t : tweens)
    if (t->alive && t->name == name) return t.get();
  return nullptr;
}

bool TweenRunner::StopByName(std::string_view name) {
  bool any = false;
  for (auto& t : tweens)
    if (t->alive && t->name == name) {
      t->alive = false;
      any = true;
    }
  return any;
}

size_t TweenRunner::Count() const {
  size_t n = 0;
  for (auto& t : tweens) n += t->alive ? 1 : 0;
  return n;
}

void TweenRunner::Run() {
  running = true;
  // Moves started by callbacks are added past this count and wait for a later pass.
  const size_t count = tweens.size();
  bool anyDead = false;
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* t = tweens[i].get();
    if (!t->alive) {
      anyDead = true;
      continue;
    }
    if (t->startFrame >= Time::frameCount) continue;  // started this frame: first step next frame
    // A target serial of 0 means that the move has no target to watch.
    if ((t->hasOwner && !ObjectTable::Lookup(t->owner)) || (t->target.serial && !ObjectTable::Lookup(t->target))) {
      t->alive = false;  // its owner went: it stops, without completing
      anyDead = true;
      continue;
    }
    const float dt = t->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    if (t->delay > 0) {
      t->delay -= dt;
      if (t->delay > 0) continue;
      // The part of the frame left after the delay counts towards the move: with 0.010 s of delay
      // left and a 0.016 s frame, it starts at 0.006 s.
      t->elapsed += -t->delay;
      t->delay = 0;
    } else {
      t->elapsed += dt;
    }
    const float progress = t->duration > 0 ? Mathf::Clamp01(t->elapsed / t->duration) : 1.0f;
    const float e = EaseValue(t->ease, progress);
    // Unclamped, so that curves which overshoot can pass the end value and come back.
    const Vector3 value = Vector3::LerpUnclamped(t->from, t->to, e);
    const bool last = progress >= 1.0f;
    // Callbacks may start or stop moves (records stay in place until the end of
    // this pass), so check the move still runs before each next step.
    if (t->vectorStep) {
      // Called through a copy, since the callback may set a new step on its own handle and would
      // otherwise destroy the function while it runs.
      auto step = t->vectorStep;
      step(value);
    }
    if (t->alive && t->floatStep) {
      auto step = t->floatStep;
      step(value.x);
    }
    if (t->alive && t->progressStep) {
      auto step = t->progressStep;
      step(value, progress);
    }
    // A move stopped by one of its own steps ends here without completing, even on its last step.
    if (!t->alive) {
      anyDead = true;
      continue;
    }
    if (last) {
      // Marked dead before the completion is called, so the callback sees the move as ended and
      // can start another under the same name.
      t->alive = false;
      anyDead = true;
      if (t->complete) {
        auto done = t->complete;
        done();
      }
    }
  }
  running = false;
  // A record stopped by a callback after the loop had passed it may not be noticed here; it stays
  // dead in the list until a later pass.
  if (anyDead)
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->alive; }), tweens.end());
}

// Ends all moves without calling their completions.
void TweenRunner::Reset() {
  if (!running) {
    tweens.clear();
    return;
  }
  // Inside a pass the records must stay where they are: stop them instead.
  for (auto& t : tweens) t->alive = false;
}
