/*
 * Routes log lines to a sink, a rotating file and stderr, with the settings kept in one shared
 * LogState. A sink, when set, takes the line alone; otherwise an open file gets it and the console
 * rule depends on whether that file is open. Write holds the mutex while the sink runs, so a sink
 * must not log: the mutex is not recursive and would deadlock. LogCapture works by swapping in its
 * own sink and putting the old one back.
 */
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::optional<LogLevel> ParseLevel(const char* v) {
  if (v == nullptr) return std::nullopt;
  std::string_view s(v);
  if (s == "debug") return LogLevel::Debug;
  if (s == "info") return LogLevel::Info;
  if (s == "warning") return LogLevel::Warning;
  if (s == "error") return LogLevel::Error;
  return std::nullopt;
}
struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  LogLevel level = LogLevel::Info;
  // 0 turns rotation off.
  size_t maxBytes = 0;
  // Starts at the size found on opening and grows with each line written.
  size_t bytes = 0;
  int keep = 2;
};
struct LogState {
  Log::Sink sink;
  // The host may ask for more lines with DUSTLINE_LOG=debug|info|warning|error.
  LogLevel minLevel = ParseLevel(std::getenv("DUSTLINE_LOG")).value_or(LogLevel::Warning);
  LogFile file;
  std::optional<LogLevel> consoleLevel;  // while a file is open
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

// Moves path -> path.1 -> path.2 ... dropping the oldest kept one.
void Rotate(LogFile& f) {
  if (f.file) std::fclose(f.file);
  f.file = nullptr;
  std::error_code ec;
  // Counts down so that no kept file is overwritten before it has moved: with keep = 2, path.1
  // replaces path.2 first, then path becomes path.1.
  for (int i = f.keep; i >= 1; --i) {
    const std::string from = i == 1 ? f.path : f.path + "." + std::to_string(i - 1);
    const std::string to = f.path + "." + std::to_string(i);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  // With nothing to keep the loop does not run, so the full file is deleted to start afresh.
  if (f.keep < 1) std::filesystem::remove(f.path, ec);
  f.file = std::fopen(f.path.c_str(), "a");
  f.bytes = 0;
}

void WriteToFile(LogFile& f, LogLevel level, std::string_view text) {
  if (!f.file || level < f.level) return;
  // The explicit length is needed because a string_view need not end in NUL.
  const int written = std::fprintf(f.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  if (written > 0) f.bytes += static_cast<size_t>(written);
  std::fflush(f.file);
  // Tested after writing, so a line is not split between files and a file may pass the cap by part
  // of its last line.
  if (f.maxBytes > 0 && f.bytes >= f.maxBytes) Rotate(f);
}
}  // namespace

std::optional<LogLevel> Log::LevelFromEnvironment() { return ParseLevel(std::getenv("DUSTLINE_LOG")); }

void Log::Write(LogLevel level, std::string_view text) { Write(level, text, false); }

void Log::Write(LogLevel level, std::string_view text, bool forPlayer) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  bool console = level >= s.minLevel;
  if (s.file.file) {
    WriteToFile(s.file, level, text);
    // An open file replaces the minLevel rule. With consoleLevel at Error, a Warning goes to the
    // file only, while a Notice reaches the console at any level. Without a file, forPlayer
    // changes nothing.
    console = forPlayer || (s.consoleLevel && level >= *s.consoleLevel);
  }
  if (console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

bool Log::OpenFile(const std::string& path, LogLevel fileLevel, size_t maxBytes, int keep) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The new file is opened before the old one is closed, so a failure leaves the current log
  // running.
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return false;
  if (s.file.file) std::fclose(s.file.file);
  std::error_code ec;
  // Lines left from an earlier run count towards the cap, and a file that is already full is
  // rotated at once.
  const auto size = std::filesystem::file_size(path, ec);
  s.file = LogFile{file, path, fileLevel, maxBytes, ec ? 0 : static_cast<size_t>(size), keep};
  if (maxBytes > 0 && s.file.bytes >= maxBytes) Rotate(s.file);
  return s.file.file != nullptr;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.file) std::fclose(s.file.file);
  s.file = LogFile{};
  s.consoleLevel.reset();
}

void Log::SetConsoleLevel(std::optional<LogLevel> level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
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
    // The lock ends with this block because SetSink takes the same mutex.
    std::lock_guard lock(s.mutex);
    previous = s.sink;
  }
  Log::SetSink([this, echo](LogLevel level, std::string_view text) {
    lines.push_back({level, std::string(text)});
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  });
}

// Captures must end in reverse order of creation, or the sink of a destroyed capture would be put
// back.
LogCapture::~LogCapture() {
  Log::SetSink(previous);
  Log::SetMinLevel(previousMin);
}

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
  for (const auto& l : lines)
    if (l.level >= level && l.text.find(needle) != std::string::npos) return true;
  return false;
}
