#include "platform/log.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The host may ask for more lines with DUSTLINE_LOG=debug|info|warning|error.
LogLevel LevelFromEnvironment() {
  const char* v = std::getenv("DUSTLINE_LOG");
  if (v == nullptr) return LogLevel::Warning;
  std::string_view s(v);
  if (s == "debug") return LogLevel::Debug;
  if (s == "info") return LogLevel::Info;
  if (s == "error") return LogLevel::Error;
  return LogLevel::Warning;
}
struct LogState {
  Log::Sink sink;
  LogLevel minLevel = LevelFromEnvironment();
  std::mutex mutex;  // the HTTP stand-ins log from their worker threads
};
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  if (level < s.minLevel) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }

LogCapture::LogCapture(bool echo) : previousMin(Log::MinLevel()) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    previous = s.sink;
  }
  Log::SetSink([this, echo](LogLevel level, std::string_view text) {
    lines.push_back({level, std::string(text)});
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(previous);
  Log::SetMinLevel(previousMin);
}

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
  for (const auto& l : lines)
    if (l.level >= level && l.text.find(needle) != std::string::npos) return true;
  return false;
}
