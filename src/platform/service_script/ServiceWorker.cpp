/*
 * Runs queued jobs one at a time on a single thread, in the order given. Run and the destructor
 * signal wake, the loop signals idle after each job, and one mutex guards the queue and both
 * flags.
 */
#include "platform/service_script/ServiceWorker.h"

#include "platform/log.h"

#include <exception>

ServiceWorker::ServiceWorker(std::string n) : name(std::move(n)) {
  thread = std::thread([this] { Loop(); });
}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
    jobs.clear();
  }
  wake.notify_all();
  // Joined with the mutex released, since the loop needs it to see stopping and to finish a
  // running job.
  if (thread.joinable()) thread.join();
}

void ServiceWorker::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    if (stopping) return;
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
}

void ServiceWorker::WaitIdle() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void ServiceWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      if (stopping) break;
      job = std::move(jobs.front());
      jobs.pop_front();
      // Set under the same lock as the pop, so WaitIdle cannot mistake an emptied queue for
      // finished work.
      busy = true;
    }
    // A job must never take the worker down with it: outside data may make it throw.
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error("{}: background job failed: {}", name, e.what());
    } catch (...) {
      Log::Error("{}: background job failed", name);
    }
    {
      std::lock_guard lock(mutex);
      busy = false;
    }
    idle.notify_all();
  }
  {
    std::lock_guard lock(mutex);
    busy = false;
  }
  idle.notify_all();
}
