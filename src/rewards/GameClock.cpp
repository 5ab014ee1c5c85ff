#include "rewards/GameClock.h"

#include "platform/device.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

GameClock* GameClock::instance = nullptr;
int GameClock::failedRequests = 0;

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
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

// Reads `count` digits at `pos`; false when any is not a digit.
bool Digits(const std::string& s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

int64_t GameDateTime::UnixSeconds() const {
  // std::trunc goes toward zero, so half a second before 1970 reads as 0.
  return static_cast<int64_t>(std::trunc(secondsSinceYearOne - static_cast<double>(kUnixEpochOffset)));
}

double DeviceLocalUnixTime() {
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
  if (instance == this) instance = nullptr;
}

void GameClock::InitLocal() {
  now = GameDateTime::FromUnix(DeviceLocalUnixTime());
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
  if (failedRequests >= attempts) {
    FinishWithDeviceTime();
    return;
  }
  if (!requester) {
    OnAnswer({false, "", "no world-clock service"});
    return;
  }
  waiting = true;
  requester(serviceAddress, [this](Answer answer) {
    // The clock may have been torn down while the request ran.
    if (instance != this) return;
    waiting = false;
    OnAnswer(std::move(answer));
  });
}

void GameClock::OnAnswer(Answer answer) {
  if (!answer.ok) {
    ++failedRequests;
    errorMessage = answer.error;
    Log::Error("GameClock: world-clock request failed ({} of {}): {}", failedRequests, attempts, answer.error);
    SendRequest();
    return;
  }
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
}

std::optional<double> GameClock::ParseAnswer(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const auto it = doc.find("currentDateTime");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  const std::string s = it->get<std::string>();
  // yyyy-MM-dd'T'HH:mm followed by the zone offset +hh:mm / -hh:mm.
  int year, month, day, hour, minute, offH, offM;
  if (s.size() != 22 || !Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute) || (s[16] != '+' && s[16] != '-') || !Digits(s, 17, 2, offH) || s[19] != ':' ||
      !Digits(s, 20, 2, offM)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || offH > 14 || offM > 59) {
    return std::nullopt;
  }
  const int offset = (s[16] == '-' ? -1 : 1) * (offH * 3600 + offM * 60);
  const int64_t serviceLocal =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
      minute * 60;
  const int64_t utc = serviceLocal - offset;
  const int64_t deviceLocal = LocalToSeconds(DeviceClock::ToLocal(utc));
  // The service gives whole minutes; the device supplies the second.
  return static_cast<double>(deviceLocal + DeviceClock::Now().second);
}

void GameClock::Update(float unscaledDeltaTime) {
  if (destroyed || !isInitialized) return;
  now.secondsSinceYearOne += unscaledDeltaTime;
  if (networkTime) networkNow = now.secondsSinceYearOne;
  Refresh();
}

void GameClock::OnApplicationResume() {
  if (destroyed || !isInitialized) return;
  Refresh();
}

void GameClock::Refresh() {
  if (networkTime && !isErrorConnect) {
    now = {networkNow};
  } else {
    now = GameDateTime::FromUnix(DeviceLocalUnixTime());
  }
}
