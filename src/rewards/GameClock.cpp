/*
 * Supplies the time that timers read, as local wall-clock seconds counted from year one. Start
 * either takes the device time or begins a chain in which SendRequest and OnAnswer call each other
 * until an answer arrives or the attempts are used up, after which the device time is taken. The
 * time is held twice: `now` is what readers see, and networkNow is the copy that Refresh restores
 * it from when networkTime is on. Tick therefore updates networkNow before it calls Refresh, and
 * does nothing until isInitialized is set.
 */
#include "rewards/GameClock.h"

#include "platform/device.h"
#include "platform/log.h"
#include "platform/world_clock.h"

#include <nlohmann/json.hpp>

#include <cmath>

int GameClock::failedRequests = 0;

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year. For 1970-01-01, y
  // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives
  // 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t LocalToSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
         t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

int64_t GameDateTime::UnixSeconds() const {
  // std::trunc goes toward zero, so half a second before 1970 reads as 0.
  return static_cast<int64_t>(std::trunc(secondsSinceYearOne - static_cast<double>(kUnixEpochOffset)));
}

double DeviceLocalUnixTime() {
  // The calendar conversion takes whole seconds, so the fraction is split off and added back. At
  // UTC+2 a UTC time of 1000.25 becomes 02:16:40 local, which gives 8200.25.
  const double utc = DeviceClock::UnixTime();
  const double whole = std::floor(utc);
  const LocalDateTime local = DeviceClock::ToLocal(static_cast<int64_t>(whole));
  return static_cast<double>(LocalToSeconds(local)) + (utc - whole);
}

GameClock::GameClock() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

GameClock::~GameClock() {
  if (instance.Get() == this) instance = nullptr;
}

// Sets networkNow as well, because with networkTime on the next Refresh would otherwise put `now`
// back to the old networkNow. If a request is still running, its answer later replaces both.
void GameClock::InitLocal() {
  now = GameDateTime::FromUnix(DeviceLocalUnixTime());
  networkNow = now.secondsSinceYearOne;
  isInitialized = true;
}

int GameClock::FailedRequests() { return failedRequests; }

void GameClock::ResetRun() { failedRequests = 0; }

void GameClock::Start() {
  if (destroyed) return;
  if (!networkTime) {
    InitLocal();
    return;
  }
  SendRequest();
}

void GameClock::SendRequest() {
  // The count is static, so a clock created later in the same run starts with the earlier failures
  // already counted against its attempts.
  if (failedRequests >= attempts) {
    FinishWithDeviceTime();
    return;
  }
  // Goes through OnAnswer so that this counts as a failure; with 3 attempts it fails three times
  // in a row and then takes the device time.
  if (!requester && !WorldClock::IsInstalled()) {
    OnAnswer({false, "", "no world-clock service"});
    return;
  }
  waiting = true;
  GameClock* self = this;
  auto done = [self](Answer answer) {
    // The clock may have been torn down while the request ran.
    if (instance.Get() != self) return;
    self->waiting = false;
    self->OnAnswer(std::move(answer));
  };
  if (requester) {
    requester(serviceAddress, done);
    return;
  }
  WorldClock::Get().Request([done](const WorldTime& time) { done({true, time.body, ""}); },
                            [done](const ServiceError& error) { done({false, "", error.message}); });
}

void GameClock::OnAnswer(Answer answer) {
  if (!answer.ok) {
    ++failedRequests;
    errorMessage = answer.error;
    Log::Error("GameClock: world-clock request failed ({} of {}): {}", failedRequests, attempts, answer.error);
    SendRequest();
    return;
  }
  // An empty body, like an unreadable one below, ends the chain without a retry; only failed
  // requests are repeated.
  if (answer.text.empty()) {
    FinishWithDeviceTime();
    return;
  }
  const std::optional<double> local = ParseAnswer(answer.text);
  if (!local) {
    Log::Error("GameClock: unreadable world-clock answer, using the device time");
    FinishWithDeviceTime();
    return;
  }
  networkNow = *local + static_cast<double>(GameDateTime::kUnixEpochOffset);
  now = {networkNow};
  isInitialized = true;
}

void GameClock::FinishWithDeviceTime() {
  isErrorConnect = true;
  InitLocal();
  // From here the kept time advances by the frames like an answered one, so a
  // device clock moved later does not move the timers.
  networkNow = now.secondsSinceYearOne;
}

std::optional<double> GameClock::ParseAnswer(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const auto it = doc.find("currentDateTime");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  // yyyy-MM-dd'T'HH:mm with its zone offset; a service that adds seconds is read the same way.
  const std::optional<WorldTime> time = ParseWorldDateTime(it->get<std::string>());
  if (!time) return std::nullopt;
  // The service gives whole minutes; the device supplies the second.
  int64_t utc = time->unixSeconds;
  // Rounds down to the minute, also before 1970: 125 becomes 120 and -30 becomes -60.
  utc -= ((utc % 60) + 60) % 60;
  const int64_t deviceLocal = LocalToSeconds(DeviceClock::ToLocal(utc));
  return static_cast<double>(deviceLocal + DeviceClock::Now().second);
}

void GameClock::Tick(float unscaledDeltaTime) {
  if (destroyed || !isInitialized) return;
  // With networkTime off this sum is overwritten at once, since Refresh reads the device clock
  // again.
  now.secondsSinceYearOne += unscaledDeltaTime;
  if (networkTime) networkNow = now.secondsSinceYearOne;
  Refresh();
}

void GameClock::OnApplicationResume() {
  if (destroyed || !isInitialized) return;
  Refresh();
}

void GameClock::Refresh() {
  if (networkTime) {
    now = {networkNow};
  } else {
    now = GameDateTime::FromUnix(DeviceLocalUnixTime());
  }
}

void GameClock::Update() { Tick(Time::unscaledDeltaTime); }

void GameClock::OnApplicationPause(bool paused) {
  if (!paused) OnApplicationResume();
}

int64_t GameClock::NowUnixOrMin() {
  return instance != nullptr ? instance->NowUnix() : GameDateTime::MinValue().UnixSeconds();
}

int64_t GameClock::NowUnixOrDevice() {
  if (instance != nullptr && instance->isInitialized) return instance->NowUnix();
  return static_cast<int64_t>(std::trunc(DeviceLocalUnixTime()));
}


void GameClock::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void GameClock::Describe(FieldVisitor& f) {
  f("networkTime", networkTime);
  f("serviceAddress", serviceAddress);
  f("timeFormat", timeFormat);
  f("attempts", attempts);
}

DUSTLINE_COMPONENT(GameClock)
