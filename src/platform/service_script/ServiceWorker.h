#pragma once
// One background thread that runs the blocking work of a stand-in (HTTP
// requests, file writes) in order, so the main thread never waits on the
// network. Jobs post their answers with MainThread::Post. The destructor lets
// the running job finish, drops the queued ones and joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ServiceWorker {
 public:
  explicit ServiceWorker(std::string name);
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Queues `job` behind the others.
  void Run(std::function<void()> job);
  // Blocks until every queued job has run (tests).
  void WaitIdle();

 private:
  void Loop();

  std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> jobs;
  bool busy = false;
  bool stopping = false;
  std::thread thread;
};
