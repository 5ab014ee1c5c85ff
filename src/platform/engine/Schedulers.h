#pragma once
// The frame loop's timed work, each kept apart from the objects it serves so
// that destroying an object only has to tell them its id: delayed calls by
// name, routines, and named tweens.

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Component;

// Delayed and repeating calls of registered methods, in scaled time.
class InvokeScheduler {
 public:
  static InvokeScheduler& Get();
  void Add(Component* owner, const std::string& name, double delay, double repeat);
  void Cancel(ObjectId owner);
  void Cancel(ObjectId owner, std::string_view name);
  bool IsInvoking(ObjectId owner) const;
  bool IsInvoking(ObjectId owner, std::string_view name) const;
  // Calls every call that fell due, earliest first.
  void Run();
  void Reset();
  size_t Pending() const;

 private:
  struct Call {
    ObjectId owner;
    std::string name;
    double due = 0;
    double repeat = -1;  // < 0: once
    uint64_t order = 0;  // ties run in the order they were asked for
    bool cancelled = false;
  };
  std::vector<Call> calls;
  std::vector<size_t> dueScratch;
  uint64_t nextOrder = 1;
  bool running = false;
};

// Every running routine, with its owner and its wait.
class RoutineScheduler {
 public:
  static RoutineScheduler& Get();
  // Takes the routine, runs it up to its first wait; returns its id (it may have ended already).
  uint64_t Start(ObjectId owner, std::string name, Routine::Handle handle);
  // Starts `child` under the owner of the routine now running; false when it ended at once.
  bool StartChild(Routine::Handle child, Routine::promise_type& parent);
  void Stop(uint64_t id);
  void Stop(ObjectId owner, std::string_view name);
  void StopOwner(ObjectId owner);
  bool IsRunning(uint64_t id) const;
  // Frame stage: routines waiting for a frame, a time or a condition.
  void RunFrame();
  // After each physics step: routines waiting for the end of a step.
  void RunFixed();
  void Reset();
  size_t Count() const { return byId.size(); }

 private:
  struct Slot {
    uint64_t id = 0;
    ObjectId owner;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
  };
  bool Due(const Slot& s, bool fixedPass) const;
  void Resume(Slot* s);
  void Finish(Slot* s);
  bool OwnerCanRun(const Slot& s) const;
  static uint64_t OwnerKey(ObjectId owner) { return (static_cast<uint64_t>(owner.index) << 32) | owner.serial; }
  friend void RoutineWaitsFor(uint64_t routine);

  std::vector<std::unique_ptr<Slot>> slots;
  std::unordered_map<uint64_t, Slot*> byId;
  // Ids of the live routines of each owner, and of the routines waiting for each
  // routine to end: destroying an object or ending a routine looks at its own only.
  std::unordered_map<uint64_t, std::vector<uint64_t>> byOwner;
  std::unordered_map<uint64_t, std::vector<uint64_t>> waiters;
  std::vector<Slot*> runningStack;
  uint64_t nextId = 1;
  bool dirty = false;
};
