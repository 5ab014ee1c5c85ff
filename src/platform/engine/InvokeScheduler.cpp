/*
 * Keeps a list of delayed method calls and, on each Run, makes those that have come due by method
 * name. Cancelling only marks an entry; Run removes marked entries at its end, so positions in the
 * list stay valid while it works. Owners are kept by id and looked up just before each call.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Schedulers.h"
#include "platform/engine/Time.h"

#include <algorithm>

InvokeScheduler& InvokeScheduler::Get() {
  static InvokeScheduler scheduler;
  return scheduler;
}

void InvokeScheduler::Add(Component* owner, const std::string& name, double delay, double repeat) {
  calls.push_back(Call{owner->Id(), name, Time::timeAsDouble + std::max(0.0, delay), repeat, nextOrder++, false});
}

void InvokeScheduler::Cancel(ObjectId owner) {
  for (Call& c : calls)
    if (c.owner == owner) c.cancelled = true;
}

void InvokeScheduler::Cancel(ObjectId owner, std::string_view name) {
  for (Call& c : calls)
    if (c.owner == owner && c.name == name) c.cancelled = true;
}

bool InvokeScheduler::IsInvoking(ObjectId owner) const {
  for (const Call& c : calls)
    if (!c.cancelled && c.owner == owner) return true;
  return false;
}

bool InvokeScheduler::IsInvoking(ObjectId owner, std::string_view name) const {
  for (const Call& c : calls)
    if (!c.cancelled && c.owner == owner && c.name == name) return true;
  return false;
}

size_t InvokeScheduler::Pending() const {
  size_t n = 0;
  for (const Call& c : calls) n += c.cancelled ? 0 : 1;
  return n;
}

void InvokeScheduler::Run() {
  if (calls.empty() || running) return;
  running = true;
  const double now = Time::timeAsDouble + Time::kDueSlack;
  // Calls added while running wait for the next frame, even when already due.
  const size_t count = calls.size();
  // Positions are collected before any method runs, so the sorting and the loop work on a fixed
  // set.
  dueScratch.clear();
  for (size_t i = 0; i < count; ++i)
    if (!calls[i].cancelled && calls[i].due <= now) dueScratch.push_back(i);
  std::sort(dueScratch.begin(), dueScratch.end(), [this](size_t a, size_t b) {
    // Earliest due first; equal times run in the order they were added.
    return calls[a].due != calls[b].due ? calls[a].due < calls[b].due : calls[a].order < calls[b].order;
  });
  for (size_t i : dueScratch) {
    // Re-read by index each time: a call may add calls (and grow the vector).
    if (calls[i].cancelled) continue;
    auto* owner = static_cast<Component*>(ObjectTable::Lookup(calls[i].owner));
    if (!owner || owner->gameObject->IsDestroyed()) {
      calls[i].cancelled = true;  // its object is gone: it never runs
      continue;
    }
    if (calls[i].repeat > 0) {
      calls[i].due += calls[i].repeat;
      // With due 2.0, repeat 0.5 and now 3.2, the next step 2.5 is already past, so due becomes
      // 3.7 and the method runs once, not three times.
      if (calls[i].due <= now) calls[i].due = now + calls[i].repeat;  // no catch-up bursts
    } else {
      // Settled before the call, so IsInvoking no longer counts this entry while its own method
      // runs.
      calls[i].cancelled = true;
    }
    // A copy, because the method may add calls and move the stored string.
    const std::string name = calls[i].name;
    owner->CallMethod(name);
  }
  calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.cancelled; }), calls.end());
  running = false;
}

void InvokeScheduler::Reset() {
  calls.clear();
  dueScratch.clear();
  running = false;
}
