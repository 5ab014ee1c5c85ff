/*
 * Runs coroutine frames on behalf of the components that own them. A wait writes a RoutineWait
 * into the promise as the routine suspends, and RunFrame and RunFixed compare that record with the
 * clocks to decide whom to resume. Waits for another routine are not polled: Finish resumes the
 * waiters once that routine has ended or been stopped. A finished slot stays in the list, with an
 * empty handle, until RunFrame has ended its walk, so indexes and slot pointers hold while
 * routines start and stop each other.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Schedulers.h"
#include "platform/engine/Time.h"
#include "platform/log.h"

#include <algorithm>
#include <exception>

// --- the promise and the waits ---

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to get at its type. After this function returns, the coroutine goes to its final
    // suspend, so Resume sees it as done and frees it.
    throw;
  } catch (const std::exception& e) {
    Log::Error("Engine: a routine ended with an error: {}", e.what());
  } catch (...) {
    Log::Error("Engine: a routine ended with an unknown error");
  }
}

std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) {
  // Due asks for a frame count above the mark, so marking the current frame means resuming in a
  // later one.
  wait = RoutineWait{RoutineWait::Kind::Frame, 0, Time::frameCount, false, {}, 0};
  return {};
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  // Release empties the Routine, so its destructor does not destroy the frame the scheduler now
  // owns.
  return RoutineScheduler::Get().StartChild(Release(), parent.promise());
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Asked for at 2.0 s, a wait of 1.5 is over at 3.5. The frame mark is what makes a zero wait
  // last into the next frame.
  h.promise().wait = RoutineWait{RoutineWait::Kind::ScaledTime, Time::timeAsDouble + seconds, Time::frameCount,
                                 false, {}, 0};
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = RoutineWait{RoutineWait::Kind::RealTime, Time::unscaledTimeAsDouble + seconds,
                                 Time::frameCount, false, {}, 0};
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = RoutineWait{RoutineWait::Kind::Frame, 0, Time::frameCount, false, {}, 0};
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Asked for inside a physics step, "the next step's end" is this step's end.
  const int64_t mark = Time::inFixedTimeStep ? Time::fixedStepCount - 1 : Time::fixedStepCount;
  // With the count at 7, the mark is 7 outside a step, so the routine is due at 8; inside a step
  // it is 6, and the next RunFixed already finds it due.
  h.promise().wait = RoutineWait{RoutineWait::Kind::FixedStep, 0, mark, false, {}, 0};
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  h.promise().wait = RoutineWait{RoutineWait::Kind::Condition, 0, Time::frameCount, false, std::move(condition), 0};
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  h.promise().wait = RoutineWait{RoutineWait::Kind::Condition, 0, Time::frameCount, true, std::move(condition), 0};
}

bool Coroutine::IsRunning() const { return id != 0 && RoutineScheduler::Get().IsRunning(id); }

// --- the scheduler ---

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler scheduler;
  return scheduler;
}

uint64_t RoutineScheduler::Start(ObjectId owner, std::string name, Routine::Handle handle) {
  auto slot = std::make_unique<Slot>();
  // Ids only rise, so sorting by id elsewhere gives start order.
  slot->id = nextId++;
  slot->owner = owner;
  slot->name = std::move(name);
  slot->handle = handle;
  Slot* s = slot.get();
  slots.push_back(std::move(slot));
  byId[s->id] = s;
  byOwner[OwnerKey(owner)].push_back(s->id);
  const uint64_t id = s->id;
  // Runs last, with the slot in every index, because the body may at once start children or stop
  // itself or its owner.
  Resume(s);
  return id;
}

bool RoutineScheduler::StartChild(Routine::Handle child, Routine::promise_type& parent) {
  // The routine that awaits is the innermost one running. The child takes its owner, so both stop
  // together.
  Slot* outer = runningStack.empty() ? nullptr : runningStack.back();
  ObjectId owner = outer ? outer->owner : ObjectId{};
  const uint64_t id = Start(owner, std::string(), child);
  // Stopped meanwhile (its owner went): suspend, so the outer routine ends without going on.
  if (outer && outer->stopRequested) return true;
  // A child that ended in its first run needs no wait; false lets the outer routine go straight
  // on.
  if (!IsRunning(id)) return false;
  parent.wait = RoutineWait{RoutineWait::Kind::Routine, 0, Time::frameCount, false, {}, id};
  if (outer) waiters[id].push_back(outer->id);
  return true;
}

void RoutineWaitsFor(uint64_t routine) {
  RoutineScheduler& r = RoutineScheduler::Get();
  if (!r.runningStack.empty()) r.waiters[routine].push_back(r.runningStack.back()->id);
}

// A routine asked to stop counts as ended, even while its frame is still running.
bool RoutineScheduler::IsRunning(uint64_t id) const {
  auto it = byId.find(id);
  return it != byId.end() && !it->second->stopRequested;
}

bool RoutineScheduler::OwnerCanRun(const Slot& s) const {
  // An owner id with serial 0 is never found, so such a routine cannot go on. Only the object's
  // state matters here, not whether the component is enabled.
  auto* owner = static_cast<Component*>(ObjectTable::Lookup(s.owner));
  return owner && !owner->gameObject->IsDestroyed() && owner->gameObject->ActiveInHierarchy();
}

void RoutineScheduler::Resume(Slot* s) {
  // An empty handle means finished. Resuming a coroutine that is already running is undefined
  // behaviour.
  if (!s->handle || s->running) return;
  // The old wait is dropped first; the routine records a new one when it next suspends.
  s->handle.promise().wait = RoutineWait{};
  s->running = true;
  runningStack.push_back(s);
  s->handle.resume();
  runningStack.pop_back();
  s->running = false;
  // This is where a stop asked for during the run takes effect.
  if (s->handle.done() || s->stopRequested) Finish(s);
}

void RoutineScheduler::Finish(Slot* s) {
  const uint64_t id = s->id;
  if (s->handle) s->handle.destroy();
  s->handle = {};
  byId.erase(id);
  dirty = true;
  if (auto own = byOwner.find(OwnerKey(s->owner)); own != byOwner.end()) {
    auto& ids = own->second;
    // Filling the gap with the last id loses the start order, which is why the stop functions
    // sort.
    if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
      *it = ids.back();
      ids.pop_back();
    }
    if (ids.empty()) byOwner.erase(own);
  }
  // Whoever waited for this routine goes on now, as its wait is over, in start order.
  auto found = waiters.find(id);
  if (found == waiters.end()) return;
  // Moved out and erased before anyone resumes, since a resumed routine may add new entries to
  // waiters.
  std::vector<uint64_t> waiting = std::move(found->second);
  waiters.erase(found);
  std::sort(waiting.begin(), waiting.end());
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  for (uint64_t waiterId : waiting) {
    // Looked up afresh each time, as resuming an earlier waiter may have ended this one.
    auto it = byId.find(waiterId);
    if (it == byId.end()) continue;
    Slot* w = it->second;
    if (!w->handle || w->running || w->stopRequested) continue;
    const RoutineWait& wait = w->handle.promise().wait;
    // The entry may be stale: the waiter must still be waiting for this very routine.
    if (wait.kind == RoutineWait::Kind::Routine && wait.routine == id) {
      if (OwnerCanRun(*w)) Resume(w);
      else Stop(w->id);
    }
  }
}

void RoutineScheduler::Stop(uint64_t id) {
  auto it = byId.find(id);
  if (it == byId.end()) return;
  Slot* s = it->second;
  // A routine cannot free its own frame while it runs; it ends at its next wait.
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  // Set before the frame goes, so IsRunning is already false while the routine's locals are
  // destroyed.
  s->stopRequested = true;
  Finish(s);
}

void RoutineScheduler::Stop(ObjectId owner, std::string_view name) {
  auto own = byOwner.find(OwnerKey(owner));
  if (own == byOwner.end()) return;
  std::vector<uint64_t> ids;
  // Collected first because Finish edits the owner's list and may erase it. Unnamed routines, such
  // as awaited children, never match.
  for (uint64_t id : own->second) {
    auto it = byId.find(id);
    if (it != byId.end() && it->second->handle && !it->second->name.empty() && it->second->name == name)
      ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) Stop(id);
}

void RoutineScheduler::StopOwner(ObjectId owner) {
  auto own = byOwner.find(OwnerKey(owner));
  if (own == byOwner.end()) return;
  std::vector<uint64_t> ids = own->second;
  std::sort(ids.begin(), ids.end());  // in start order, as they were started
  for (uint64_t id : ids) Stop(id);
}

bool RoutineScheduler::Due(const Slot& s, bool fixedPass) const {
  const RoutineWait& w = s.handle.promise().wait;
  using K = RoutineWait::Kind;
  if (fixedPass) return w.kind == K::FixedStep && Time::fixedStepCount > w.mark;
  // Fixed-step waits belong to RunFixed, and routine waits end through Finish.
  if (w.kind == K::FixedStep || w.kind == K::Routine) return false;
  if (Time::frameCount <= w.mark) return false;  // every wait lasts at least into the next frame
  switch (w.kind) {
    case K::None:
    case K::Frame: return true;
    case K::ScaledTime: return Time::timeAsDouble + Time::kDueSlack >= w.until;
    case K::RealTime: return Time::unscaledTimeAsDouble + Time::kDueSlack >= w.until;
    case K::Condition: {
      // An empty condition counts as true, so WaitUntil without one resumes in the next frame;
      // WaitWhile without one never suspends.
      const bool c = w.condition ? w.condition() : true;
      return w.whileTrue ? !c : c;
    }
    default: return false;
  }
}

void RoutineScheduler::RunFrame() {
  // Routines started during the walk are appended beyond this count and are first looked at in a
  // later pass. The walk uses indexes because the vector may grow.
  const size_t count = slots.size();
  for (size_t i = 0; i < count; ++i) {
    Slot* s = slots[i].get();
    if (!s->handle || s->running || s->stopRequested) continue;
    // Tested before Due, so a condition is not called for an owner that is gone or hidden.
    if (!OwnerCanRun(*s)) {
      Stop(s->id);
      continue;
    }
    if (Due(*s, false)) Resume(s);
  }
  if (dirty) {
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s->handle; }), slots.end());
    dirty = false;
  }
}

void RoutineScheduler::RunFixed() {
  const size_t count = slots.size();
  for (size_t i = 0; i < count; ++i) {
    Slot* s = slots[i].get();
    if (!s->handle || s->running || s->stopRequested) continue;
    // Here the owner is checked only for routines that are due; the others are left to RunFrame.
    if (!Due(*s, true)) continue;
    if (!OwnerCanRun(*s)) Stop(s->id);
    else Resume(s);
  }
}

// The next id is not set back, so a Coroutine kept from before cannot match a routine started
// later.
void RoutineScheduler::Reset() {
  for (auto& s : slots)
    if (s->handle && !s->running) s->handle.destroy();
  slots.clear();
  byId.clear();
  byOwner.clear();
  waiters.clear();
  runningStack.clear();
  dirty = false;
}
