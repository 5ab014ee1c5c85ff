/*
 * Answers a date-time request from a scripted answer, from the device clock when no address is
 * configured, or from a web service called on a worker. The last two go through
 * ParseWorldClockAnswer, so the same checks of form, range and skew apply to both. Their outcome,
 * like a refused address, returns through one lambda that posts to the main thread and adds the
 * scripted delay. Callbacks are dropped when the clock object is gone by the time of delivery.
 */
#include "platform/world_clock/LocalWorldClock.h"

#include "platform/device.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/service_script/HttpAddress.h"
#include "platform/service_script/Installed.h"
#include "platform/service_script/ServiceWorker.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {
Installed<WorldClock>& Slot() {
  // Made at first use, so code that runs during static initialisation can already reach it.
  static Installed<WorldClock> slot;
  return slot;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count to the year before, which puts the leap day at the very end of the
  // counted year.
  y -= m <= 2;
  // Rounds down for negative years too, so the year within the 400-year era stays in 0..399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and the day within it 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same years that begin in March. Day 0 gives day 306 of
// year 1969, month index 10, and so 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

// Takes exactly n digits, with no sign or blank, and fails past the end of the text. On failure
// `out` may hold a part of the number.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

ServiceError ClockError(const std::string& why) { return ServiceError("World clock: " + why, 0, why); }
}  // namespace

WorldClock& WorldClock::Get() { return Slot().Get([] { return std::make_shared<LocalWorldClock>(); }); }
void WorldClock::Install(std::shared_ptr<WorldClock> service) { Slot().Install(std::move(service)); }
void WorldClock::Uninstall() { Slot().Uninstall(); }
bool WorldClock::IsInstalled() { return Slot().IsInstalled(); }

std::optional<WorldTime> ParseWorldDateTime(const std::string& t) {
  int year, month, day, hour, minute, second = 0;
  // The length is tested before the first separator is read, which keeps all the fixed positions
  // below inside the text.
  if (!Digits(t, 0, 4, year) || t.size() < 16 || t[4] != '-' || !Digits(t, 5, 2, month) || t[7] != '-' ||
      !Digits(t, 8, 2, day) || t[10] != 'T' || !Digits(t, 11, 2, hour) || t[13] != ':' || !Digits(t, 14, 2, minute))
    return std::nullopt;
  size_t at = 16;
  if (at < t.size() && t[at] == ':') {
    if (!Digits(t, at + 1, 2, second)) return std::nullopt;
    at += 3;
    if (at < t.size() && t[at] == '.') {
      ++at;
      // The fraction is checked but dropped, so 15.999 counts as second 15. A tenth digit is left
      // standing and fails the zone test below.
      size_t digits = 0;
      while (at < t.size() && t[at] >= '0' && t[at] <= '9' && digits < 9) ++at, ++digits;
      if (digits == 0) return std::nullopt;
    }
  }
  int offset = 0;
  if (at < t.size() && t[at] == 'Z') {
    ++at;
  } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
    int oh, om;
    if (!Digits(t, at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !Digits(t, at + 4, 2, om)) return std::nullopt;
    if (oh > 14 || om > 59) return std::nullopt;
    // The sign covers the minutes as well: -03:30 is -210.
    offset = (oh * 60 + om) * (t[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;  // an instant without its zone cannot be placed
  }
  // Trailing text makes the whole value invalid.
  if (at != t.size()) return std::nullopt;
  static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it indexes the table. February passes with 29 here and is
  // settled by the leap year test below.
  if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  WorldTime w;
  w.currentDateTime = t;
  w.utcOffsetMinutes = offset;
  // The offset is taken off to reach UTC: 10:30+03:00 is 07:30.
  w.unixSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - int64_t(offset) * 60;
  return w;
}

std::optional<WorldTime> ParseWorldClockAnswer(const std::string& body, int64_t deviceUnixSeconds,
                                               int64_t maxSkewSeconds, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<WorldTime> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // With exceptions turned off, broken JSON comes back as a discarded value.
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) return fail("answer is not JSON");
  if (!json.is_object()) return fail("answer is not a JSON object");
  auto it = json.find("currentDateTime");
  if (it == json.end()) return fail("answer has no currentDateTime");
  if (!it->is_string()) return fail("currentDateTime is not a text");
  auto w = ParseWorldDateTime(it->get<std::string>());
  if (!w) return fail("currentDateTime is not a date-time");
  // Years outside this range are a broken service, not a real time.
  constexpr int64_t kEarliest = 946684800;   // 2000-01-01
  constexpr int64_t kLatest = 7258118400;    // 2200-01-01
  if (w->unixSeconds < kEarliest || w->unixSeconds >= kLatest) return fail("currentDateTime is implausibly far off");
  // The distance counts both ways, whether the answer is ahead of the device or behind it.
  if (maxSkewSeconds > 0 && std::llabs(w->unixSeconds - deviceUnixSeconds) > maxSkewSeconds)
    return fail("currentDateTime is too far from the device clock");
  w->body = body;
  return w;
}

LocalWorldClock::LocalWorldClock(LocalWorldClockConfig c)
    : config(std::move(c)), worker(std::make_unique<ServiceWorker>("World clock")) {}

// Ends the worker while the other members still exist.
LocalWorldClock::~LocalWorldClock() { worker.reset(); }

void LocalWorldClock::WaitIdle() { worker->WaitIdle(); }

void LocalWorldClock::Request(std::function<void(const WorldTime&)> ok, std::function<void(const ServiceError&)> failed) {
  auto call = script.Take("Request", {{"address", config.address}});
  auto weak = alive.Weak();
  // A scripted failure or answer settles the request here, without clock or network; a failure
  // wins when both are given.
  if (call.failure || call.answer.has_value()) {
    std::optional<WorldTime> canned;
    if (const auto* w = call.AnswerAs<WorldTime>()) canned = *w;
    call.Deliver([weak, failure = call.failure, canned, ok, failed] {
      if (weak.expired()) return;
      if (canned && !failure) {
        if (ok) ok(*canned);
      } else if (failed) {
        failed(failure ? *failure : ClockError("scripted answer of the wrong type"));
      }
    });
    return;
  }
  // The answer of the work below is posted with the call's delay on top.
  auto post = [call, weak, ok, failed](std::optional<WorldTime> time, std::string why) {
    ScriptedCall c = call;
    // A call scripted never to answer ends without any callback.
    if (c.never) return;
    // The worker calls this off the main thread, so logging and callbacks wait until they are back
    // on it. The object's life is checked at delivery, as it can end during the delay.
    MainThread::Post([c, weak, ok, failed, time, why] {
      c.Deliver([weak, ok, failed, time, why] {
        if (weak.expired()) return;
        if (time) {
          if (ok) ok(*time);
        } else {
          Log::Warning("World clock: {}", why);
          if (failed) failed(ClockError(why));
        }
      });
    });
  };
  if (config.address.empty()) {
    int64_t now = DeviceClock::UnixSeconds();
    int y, m, d;
    // Rounds down before 1970 as well: second -1 is day -1, with 86399 seconds into that day from
    // the next line.
    CivilFromDays(now >= 0 ? now / 86400 : (now - 86399) / 86400, y, m, d);
    int64_t secs = ((now % 86400) + 86400) % 86400;
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}+00:00", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
    // Wrapped as a service answer, so the result has its text and body filled in the same way as
    // one from the network.
    std::string body = nlohmann::json{{"currentDateTime", text}}.dump();
    std::string why;
    auto time = ParseWorldClockAnswer(body, now, config.maxSkewSeconds, &why);
    post(time, why);
    return;
  }
  auto address = HttpAddress::ParseWeb(config.address);
  if (!address) {
    post(std::nullopt, "the configured address is not an http or https address");
    return;
  }
  // The answer sets every timer of the game, so it must come from the service
  // itself: over TLS with its certificate checked, or from this machine.
  if (!address->secure && !address->IsLoopback()) {
    post(std::nullopt, "plain http is taken only from this machine; the address must be https");
    return;
  }
  // The work holds copies of the address, settings and callbacks, so it reads nothing from this
  // object on the other thread.
  worker->Run([a = *address, cfg = config, post] {
    httplib::Client client(a.SchemeHostPort());
    if (a.secure) client.enable_server_certificate_verification(true);
    auto secs = time_t(cfg.timeoutSeconds);
    // The part below a second goes in as microseconds: 2.5 s becomes 2 and 500000.
    auto usecs = time_t((cfg.timeoutSeconds - double(secs)) * 1e6);
    client.set_connection_timeout(secs, usecs);
    client.set_read_timeout(secs, usecs);
    std::string body;
    bool tooLarge = false;
    auto res = client.Get(a.path.c_str(), [&](const char* data, size_t n) {
      // Tested before appending, so the body never grows past the limit; returning false breaks
      // off the transfer.
      if (body.size() + n > cfg.maxAnswerBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    // Comes before the result test, because a transfer broken off here also reads as a failed
    // request and would hide the real reason.
    if (tooLarge) return post(std::nullopt, "answer too large");
    if (!res) return post(std::nullopt, "request failed: " + httplib::to_string(res.error()));
    if (res->status != 200) return post(std::nullopt, "answer status " + std::to_string(res->status));
    std::string why;
    // The device clock is read after the answer has come, so a slow request does not count as
    // skew.
    auto time = ParseWorldClockAnswer(body, DeviceClock::UnixSeconds(), cfg.maxSkewSeconds, &why);
    post(time, why);
  });
}
