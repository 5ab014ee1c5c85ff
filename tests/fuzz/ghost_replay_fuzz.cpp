// Fuzz target over the readers of a ghost: the level's ghost file on the device (first
// byte 'G', the rest the file's bytes) and another player's league replay document
// (anything else: the Base64 text of the file "replays"), whose levels then go through
// the ghost's league record reader. They must never crash, and whatever they accept must
// be a ghost that playback can use: equal counts, finite poses, a usable period.

#include "multiplayer/LeagueReplayDocument.h"
#include "platform/log.h"
#include "run/GhostRecording.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckGhost(const GhostRecording& g) {
  if (!(g.fps > 0) || !std::isfinite(g.fps)) std::abort();
  if (g.listArr_pos.size() != g.listArr_rot.size() || g.listArr_pos.size() > GhostRecording::kMaxSegments) std::abort();
  for (size_t i = 0; i < g.listArr_pos.size(); ++i) {
    if (g.listArr_pos[i].size() != g.listArr_rot[i].size()) std::abort();
    for (const auto& p : g.listArr_pos[i])
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  }
  if (g.SampleCount() > GhostRecording::kMaxSamples) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Log::SetMinLevel(LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && input[0] == 'G') {
    std::string why;
    if (auto g = GhostRecording::Decode(std::string_view(input).substr(1), "level_1", why)) CheckGhost(*g);
    return 0;
  }
  auto document = LeagueReplayDocument::Decode(input);
  if (!document) return 0;
  if (!document->is_object()) std::abort();
  for (const auto& [name, level] : document->items()) {
    std::string why;
    auto g = GhostRecording::FromLeagueRecord(level, name, 0.25f, GhostRecording::kMaxSegments, why);
    if (!g) std::abort();  // the document reader keeps only levels the ghost reader takes
    CheckGhost(*g);
  }
  return 0;
}
