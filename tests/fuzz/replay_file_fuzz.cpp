// Fuzz target over the reader of another player's "replays" file: Base64, then
// zlib, then JSON, each bounded. A rival controls these bytes: the reader must
// never crash, never take more than its caps, and hand over only an object of
// objects.

#include "online/PlayfabFileController.h"
#include "platform/log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Log::SetMinLevel(LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto document = PlayfabFileController::ReadReplayText(text);
  if (document) {
    if (!document->is_object()) std::abort();
    for (const auto& [key, level] : document->items())
      if (!level.is_object()) std::abort();
  }
  return 0;
}
