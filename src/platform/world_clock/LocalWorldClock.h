#pragma once
// The world-clock stand-in. With an address it asks that address by HTTP GET
// on a worker thread (https with the certificate checked; plain http only on
// loopback); without one it answers from the device clock in the
// service's own format, so the game runs offline. Script("Request") can fail,
// delay or answer (a WorldTime) any request.

#include "platform/world_clock.h"

#include <memory>

class ServiceWorker;

struct LocalWorldClockConfig {
  std::string address;             // "https://host/path" or loopback "http://127.0.0.1:port/path"; "" answers locally
  double timeoutSeconds = 5;
  int64_t maxSkewSeconds = 0;      // 0: any distance from the device clock
  size_t maxAnswerBytes = 64 * 1024;
};

class LocalWorldClock : public WorldClock {
 public:
  explicit LocalWorldClock(LocalWorldClockConfig config = {});
  ~LocalWorldClock() override;

  void Request(std::function<void(const WorldTime&)> ok, std::function<void(const ServiceError&)> failed) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  // Blocks until the requests sent so far have posted their answers (tests).
  void WaitIdle();

 private:
  LocalWorldClockConfig config;
  ServiceScript script;
  AliveToken alive;
  std::unique_ptr<ServiceWorker> worker;
};
