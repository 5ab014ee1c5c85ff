#pragma once
// Cooperative routines: C++20 coroutines that a component starts and the frame
// loop resumes. A routine runs at once up to its first wait, then resumes in a
// later frame when its wait is over:
//
//   Routine LevelController::CrashDelay() {
//     co_await WaitForSeconds(1.0f);          // scaled time
//     co_await NextFrame();                   // one frame (also: co_yield nullptr)
//     co_await WaitForFixedUpdate();          // the end of the next physics step
//     co_await WaitUntil([this] { return ready; });
//     co_await OtherRoutine();                // runs it and waits for its end
//   }
//   StartCoroutine(CrashDelay());
//
// Routines stop with their owner: when its object is destroyed or hidden, or
// on StopCoroutine / StopAllCoroutines. A stopped routine's frame is freed, so
// code after its wait never runs. Write routines as member functions or
// capture-less lambdas taking their inputs as parameters: a capturing lambda's
// captures die with the lambda, before the routine resumes.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind : uint8_t { None, Frame, ScaledTime, RealTime, FixedStep, Condition, Routine };
  Kind kind = Kind::None;
  double until = 0;          // ScaledTime / RealTime: resume at or after this clock value
  int64_t mark = 0;          // Frame: frame it started in; FixedStep: physics step count it started at
  bool whileTrue = false;    // Condition: wait while the condition holds (WaitWhile) instead of until
  std::function<bool()> condition;
  uint64_t routine = 0;      // Routine: id of the routine waited for
};

class Routine;

// Tells the scheduler that the routine now running waits for `routine` to end.
void RoutineWaitsFor(uint64_t routine);

// A started routine, as returned by Component::StartCoroutine. co_await on it
// waits until that routine ends (or is stopped).
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(uint64_t id_) : id(id_) {}
  uint64_t Id() const { return id; }
  bool IsRunning() const;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;

  bool await_ready() const { return !IsRunning(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, 0, false, {}, id};
    RoutineWaitsFor(id);
  }
  void await_resume() const {}

 private:
  uint64_t id = 0;
};

// The return type of every routine function.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Logged; the routine ends there, the game goes on.
    void unhandled_exception();
    // co_yield nullptr waits one frame, as "yield null" does.
    std::suspend_always yield_value(std::nullptr_t);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle, {}); }
  bool Valid() const { return bool(handle); }

  // co_await on a routine inside another runs it under the same owner and
  // waits for its end.
  bool await_ready() const { return !handle; }
  // False when the inner routine ended at once, so the outer one goes straight on.
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const {}

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// --- waits ---

// Waits this many seconds of scaled time (a zero or negative wait still lasts one frame).
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const {}
};

// Waits this many seconds of unscaled time, regardless of the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const {}
};

// Waits until the next frame's routine stage.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const {}
};

// Waits until the end of the next physics step (after its contact callbacks).
struct WaitForFixedUpdate {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const {}
};

// Checked once a frame at the routine stage; resumes when it returns true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const {}
};

// Checked once a frame at the routine stage; resumes when it returns false.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const {}
};
