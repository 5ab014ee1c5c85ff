/*
 * Record builds each line on the calling thread and queues it; the worker does the file access in
 * Write. When disabled or left without a path there is no worker, and Record returns at once. The
 * pending count links the two threads: it rises before a line is queued and falls after its write.
 */
#include "platform/analytics/LocalAnalytics.h"

#include "platform/log.h"
#include "platform/service_script/Installed.h"
#include "platform/service_script/ServiceWorker.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

Installed<Analytics>& Slot() {
  static Installed<Analytics> slot;
  return slot;
}

int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Analytics& Analytics::Get() { return Slot().Get([] { return std::make_shared<LocalAnalytics>(); }); }
void Analytics::Install(std::shared_ptr<Analytics> s) { Slot().Install(std::move(s)); }
void Analytics::Uninstall() { Slot().Uninstall(); }
bool Analytics::IsInstalled() { return Slot().IsInstalled(); }

LocalAnalytics::LocalAnalytics(LocalAnalyticsConfig c) : config(std::move(c)) {
  if (!config.clock) config.clock = SystemSeconds;
  if (!config.enabled) return;
  file = config.file;
  if (file.empty() && !config.dataDirectory.empty())
    file = (std::filesystem::path(config.dataDirectory) / kFileName).string();
  if (!file.empty()) worker = std::make_unique<ServiceWorker>("analytics");
}

// Queued jobs use this object through a plain pointer, and pending is destroyed before worker, so
// the queue must be empty before the members go.
LocalAnalytics::~LocalAnalytics() {
  // Lines already recorded still reach the file.
  WaitIdle();
}

void LocalAnalytics::WaitIdle() {
  if (worker) worker->WaitIdle();
}

void LocalAnalytics::Record(const std::string& event, const nlohmann::json& params) {
  if (!worker) return;
  if (pending.load() >= config.maxPending) {
    // The exchange returns the old value, so only the first dropped event logs.
    if (!dropLogged.exchange(true)) Log::Warning("Analytics: the record falls behind; events are dropped");
    return;
  }
  // Fields in the order the record's readers expect: version, time, event, parameters.
  nlohmann::ordered_json line;
  line["v"] = 1;
  line["time"] = config.clock();
  line["event"] = event;
  // Parameters that are not an object, null included, are recorded as {}.
  line["params"] = params.is_object() ? nlohmann::ordered_json(params) : nlohmann::ordered_json::object();
  ++pending;
  // The replace handler swaps invalid UTF-8 for a replacement character where dump would otherwise
  // throw. Line breaks inside strings are escaped, so an event stays on one line.
  worker->Run([this, text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"] {
    Write(text);
    --pending;
  });
}

void LocalAnalytics::Write(const std::string& line) {
  std::error_code ec;
  const std::filesystem::path path(file);
  const auto size = std::filesystem::file_size(path, ec);
  // Checked before writing: with a limit of 100 bytes, a file of 95 and a line of 10 moves the
  // file first. A file that does not exist yet sets ec and skips this.
  if (!ec && size + line.size() > config.maxBytes) {
    const std::filesystem::path older = path.parent_path() / kOlderFileName;
    std::filesystem::rename(path, older, ec);
  }
  bool ok = false;
  if (std::FILE* out = std::fopen(file.c_str(), "ab")) {
    ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // Buffered bytes may reach the disk only at the close, so its result counts too. It stands
    // first so that the file is closed even after a short write.
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok && !writeFailedLogged) {
    writeFailedLogged = true;
    Log::Error("Analytics: cannot write {}; events are not kept", file);
  }
}
