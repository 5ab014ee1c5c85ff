/*
 * Keeps tasks from any thread in one mutex-guarded queue and runs them from Pump. Each Pump splits
 * the queue under the lock into due tasks and tasks to keep, then runs the due ones in posting
 * order.
 */
#include "platform/main_thread.h"

#include <mutex>
#include <vector>

namespace {
struct Waiting {
  MainThread::Task task;
  int framesLeft = 0;
  double dueTime = -1;  // < 0: due by frames; else: unscaled time at which it is due
  bool timed = false;
  bool resolvedDue = false;  // a timed task learns its due time at the first Pump after posting
  double delay = 0;
};
struct Queue {
  std::mutex mutex;
  std::vector<Waiting> waiting;
  double lastTime = 0;
};
Queue& Q() {
  static Queue q;
  return q;
}
}  // namespace

void MainThread::Post(Task task) { PostAfterFrames(0, std::move(task)); }

void MainThread::PostAfterFrames(int frames, Task task) {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  // With frames = 2 the first two Pumps count down to 0 and the third runs the task.
  q.waiting.push_back({std::move(task), frames < 0 ? 0 : frames, -1, false, false, 0});
}

void MainThread::PostAfterSeconds(double seconds, Task task) {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  Waiting w;
  w.task = std::move(task);
  w.timed = true;
  w.delay = seconds < 0 ? 0 : seconds;
  q.waiting.push_back(std::move(w));
}

void MainThread::Pump(double unscaledTime) {
  auto& q = Q();
  std::vector<Task> due;
  {
    std::lock_guard lock(q.mutex);
    q.lastTime = unscaledTime;
    std::vector<Waiting> keep;
    keep.reserve(q.waiting.size());
    for (auto& w : q.waiting) {
      if (w.timed) {
        // The posting thread has no frame time, so the delay counts from the first Pump that sees
        // the task: a 2 s delay first seen at 10.0 is due at 12.0.
        if (!w.resolvedDue) {
          w.resolvedDue = true;
          w.dueTime = unscaledTime + w.delay;
        }
        if (unscaledTime >= w.dueTime) due.push_back(std::move(w.task));
        else keep.push_back(std::move(w));
      } else if (w.framesLeft <= 0) {
        due.push_back(std::move(w.task));
      } else {
        --w.framesLeft;
        keep.push_back(std::move(w));
      }
    }
    q.waiting = std::move(keep);
  }
  // Runs after the lock is released, since a task that posts another would otherwise deadlock.
  for (auto& t : due)
    if (t) t();
}

void MainThread::Drain(int maxPumps) {
  double t = Q().lastTime;
  for (int i = 0; i < maxPumps && Pending() > 0; ++i) {
    // Time is simulated in 1/60 s steps, so 1000 Pumps cover about 16.7 s; tasks due later stay
    // queued.
    t += 1.0 / 60.0;
    Pump(t);
  }
}

size_t MainThread::Pending() {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

void MainThread::Clear() {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  q.waiting.clear();
}
