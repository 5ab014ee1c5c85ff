#pragma once
// The one shared clock every real-time timer reads (crates, free stuff, the daily
// calendar and wheel, fuel tickets, assembly and repair, account age). At start-up
// it asks a public world-clock service for the time, so that moving the phone's
// clock does not shorten timers; without an answer it takes the device time. From
// then on it advances by the real duration of each frame.

#include "platform/engine.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A local wall-clock date-time, kept as seconds since 0001-01-01 00:00:00 (with
// the fraction). No time zone: it is what the phone's calendar shows.
struct GameDateTime {
  // 0001-01-01 00:00:00 lies this many seconds before 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochOffset = 62135596800;

  double secondsSinceYearOne = 0;  // the minimum date until the clock starts

  static GameDateTime FromUnix(double unixSeconds) { return {unixSeconds + kUnixEpochOffset}; }
  static GameDateTime MinValue() { return {0}; }
  // Whole seconds from 1970-01-01 00:00:00 of the same local time, truncated
  // toward zero: the stored unit of every timer.
  int64_t UnixSeconds() const;
};

// Seconds since 1970 of the device's local wall clock (with the fraction).
double DeviceLocalUnixTime();

class GameClock : public Component {
 public:
  // What the world-clock request answers: the body text, or an error text.
  struct Answer {
    bool ok = false;
    std::string text;
    std::string error;
  };
  // Sends one request to `address` and calls back (on the main thread) once it completes.
  using Requester = std::function<void(const std::string& address, std::function<void(Answer)> done)>;

  static inline Ref<GameClock> instance;

  // Registers as the one clock; a later copy stays unregistered (`destroyed`) and does nothing.
  GameClock();
  ~GameClock() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  GameClock(const GameClock&) = delete;
  GameClock& operator=(const GameClock&) = delete;

  // --- what readers use ---
  GameDateTime now = GameDateTime::MinValue();
  bool isInitialized = false;
  // Whole Unix seconds of `now` (−62135596800 before start-up).
  int64_t NowUnix() const { return now.UnixSeconds(); }
  // Device local time at once; only meant for readers that cannot wait (daily modes).
  void InitLocal();
  // Now of the one clock in whole Unix seconds, for the timers: the minimum
  // date (year one) while there is no clock, the clock's own value otherwise
  // (its minimum date too until it starts).
  static int64_t NowUnixOrMin();
  // The clock once it is initialised, else the device's local time (fuel
  // tickets and car repair cannot wait for the clock).
  static int64_t NowUnixOrDevice();

  // --- settings ---
  bool networkTime = true;
  std::string serviceAddress;                         // HTTP address of the JSON answer
  std::string timeFormat = "yyyy-MM-dd'T'HH:mmzzz";   // the only format this reader takes
  int attempts = 3;
  Requester requester;  // absent: the installed world-clock service (none: every attempt fails)

  // --- state ---
  bool isErrorConnect = false;
  std::string errorMessage;
  bool destroyed = false;  // a later copy that gave way to the first clock

  // --- lifecycle ---
  void Start() override;
  // Once per frame with the unscaled frame time.
  void Tick(float unscaledDeltaTime);
  void Update() override;
  // The app came back from the background.
  void OnApplicationResume();
  // The engine's notice: coming back refreshes; the next frame's unscaled
  // length (the time away) then moves the clock on.
  void OnApplicationPause(bool paused) override;

  // Reads the service's answer: the instant of `currentDateTime` converted to the
  // device's local time, plus the device's current second of the minute. None when
  // the text is not JSON or the field is missing or malformed.
  static std::optional<double> ParseAnswer(const std::string& text);

  // The number of failed requests in this app run (never reset, shared by copies).
  static int FailedRequests();
  // For tests: a fresh app run.
  static void ResetRun();

 private:
  void SendRequest();
  void OnAnswer(Answer answer);
  void FinishWithDeviceTime();
  void Refresh();

  double networkNow = 0;  // the advanced network time, in seconds since year one
  bool waiting = false;
  static int failedRequests;
};
