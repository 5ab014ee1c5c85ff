#pragma once
// The world-clock web service: one request answers the current date-time as
// JSON, {"currentDateTime": "2024-05-01T10:30+03:00", ...}. The request runs
// off the main thread; the answer (or the failure) arrives on it. An answer
// that is not such JSON, lacks the field, does not read as a date-time or
// lies implausibly far off counts as a failure.

#include "platform/service_script.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct WorldTime {
  std::string currentDateTime;  // the service's text, as sent
  int64_t unixSeconds = 0;      // the same instant, UTC
  int utcOffsetMinutes = 0;     // the zone offset the text carried
  std::string body;             // the whole answer text
};

class WorldClock {
 public:
  virtual ~WorldClock() = default;

  virtual void Request(std::function<void(const WorldTime&)> ok, std::function<void(const ServiceError&)> failed) = 0;

  static WorldClock& Get();
  static void Install(std::shared_ptr<WorldClock> service);
  static void Uninstall();
  static bool IsInstalled();
};

// Reads a world-clock answer without throwing. `deviceUnixSeconds` and
// `maxSkewSeconds` (0 = any) refuse an answer too far from the device's clock.
// On failure `why` says what was wrong.
std::optional<WorldTime> ParseWorldClockAnswer(const std::string& body, int64_t deviceUnixSeconds,
                                               int64_t maxSkewSeconds, std::string* why);
// "yyyy-MM-ddTHH:mm[:ss[.fff]]" followed by "Z" or "+hh:mm"/"-hh:mm".
std::optional<WorldTime> ParseWorldDateTime(const std::string& text);
