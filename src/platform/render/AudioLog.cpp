/*
 * Keeps one process-wide list of played sounds, appended to by Record, read whole or from an
 * index, and emptied by the engine reset hook.
 */
#include "platform/render/AudioLog.h"

#include "platform/engine/Engine.h"

namespace {
std::vector<AudioLogEntry>& Log() {
  static std::vector<AudioLogEntry> entries;
  return entries;
}
}  // namespace

DUSTLINE_ON_ENGINE_RESET([] { AudioLog::Clear(); });

void AudioLog::Record(AudioLogEntry entry) {
  auto& log = Log();
  // At 10000 entries the oldest 5000 go first, so the new one becomes the 5001st and every kept
  // entry's index drops by 5000.
  if (log.size() >= kMaxEntries) log.erase(log.begin(), log.begin() + static_cast<long>(kMaxEntries / 2));
  log.push_back(std::move(entry));
}

const std::vector<AudioLogEntry>& AudioLog::Entries() { return Log(); }

std::vector<AudioLogEntry> AudioLog::Since(size_t from) {
  const auto& log = Log();
  if (from >= log.size()) return {};
  return {log.begin() + static_cast<long>(from), log.end()};
}

void AudioLog::Clear() { Log().clear(); }
