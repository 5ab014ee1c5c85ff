#pragma once
// The analytics stand-in: every event as one JSON line
// {"v":1,"time":<UTC seconds>,"event":...,"params":{...}} appended to
// "<data directory>/analytics.jsonl" on a worker thread. At `maxBytes` the
// file moves to "analytics.1.jsonl" (one older file is kept) and a new one
// starts. A write that fails is logged once; the game never hears of it. At
// most `maxPending` lines wait for the disk; more are dropped (logged once).

#include "platform/analytics.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class ServiceWorker;

struct LocalAnalyticsConfig {
  std::string file;           // "" = "<dataDirectory>/analytics.jsonl"
  std::string dataDirectory;  // "" with no file: nothing is written
  size_t maxBytes = size_t(4) << 20;
  bool enabled = true;
  size_t maxPending = 1000;
  // Unix seconds (UTC); by default the system clock.
  std::function<int64_t()> clock;
};

class LocalAnalytics : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOlderFileName = "analytics.1.jsonl";

  explicit LocalAnalytics(LocalAnalyticsConfig config = {});
  ~LocalAnalytics() override;

  void Record(const std::string& event, const nlohmann::json& params) override;

  // The file lines go to ("" when nothing is written).
  const std::string& File() const { return file; }
  // Blocks until every recorded line has been written (tests, shutdown).
  void WaitIdle();

 private:
  void Write(const std::string& line);

  LocalAnalyticsConfig config;
  std::string file;
  std::unique_ptr<ServiceWorker> worker;
  std::atomic<size_t> pending{0};
  bool writeFailedLogged = false;  // worker thread only
  std::atomic<bool> dropLogged{false};
};
