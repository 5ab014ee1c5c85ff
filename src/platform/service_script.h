#pragma once
// What every online stand-in shares: the error an answer can carry, the host's
// script of answers (a failure, a delay, a canned result) and the log of what
// the game asked. The script belongs to the host and the tests; game code only
// ever sees its effect, through the service's own callbacks.
//
//   service.Script("LoginWithCustomId").Fail({"User not found", 1001}).AfterFrames(3).Once();
//   service.Requests();   // every call, in order, with its parameters (secrets redacted)

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The error half of every service answer.
struct ServiceError {
  ServiceError() = default;
  ServiceError(std::string message, int code = 0, std::string details = "")
      : message(std::move(message)), code(code), details(std::move(details)) {}

  std::string message;   // the text callers branch on ("User not found", ...)
  int code = 0;          // the service's numeric code
  std::string details;   // a longer report for the log
};

// One rule of a script: which calls of one operation it catches and what they get.
class OperationScript {
 public:
  // The call fails with `error` instead of doing its work.
  OperationScript& Fail(ServiceError error);
  // The call answers `value` instead of doing its work. The type must be the
  // operation's own answer type; a different type is logged and ignored.
  template <typename T>
  OperationScript& Answer(T value) {
    answer = std::make_any<T>(std::move(value));
    return *this;
  }
  // The answer arrives `frames` pumps later (0 = the next pump).
  OperationScript& AfterFrames(int frames);
  // The answer arrives once `seconds` of unscaled time have passed.
  OperationScript& AfterSeconds(double seconds);
  // The answer never arrives (a request that hangs forever).
  OperationScript& Never();
  // The rule catches only the next `count` calls; by default it catches every call.
  OperationScript& Times(int count);
  OperationScript& Once() { return Times(1); }

 private:
  friend class ServiceScript;
  std::optional<ServiceError> failure;
  std::any answer;
  int frames = 0;
  double seconds = -1;
  bool never = false;
  int timesLeft = -1;  // < 0: unlimited
};

// What one call took from the script.
struct ScriptedCall {
  std::optional<ServiceError> failure;
  std::any answer;
  int frames = 0;
  double seconds = -1;
  bool never = false;

  // The canned answer when the script gave one of type T.
  template <typename T>
  const T* AnswerAs() const {
    return std::any_cast<T>(&answer);
  }
  // Queues `task` on the main thread with this call's delay (or drops it for Never).
  void Deliver(std::function<void()> task) const;
};

struct RequestRecord {
  std::string operation;
  nlohmann::json params;
};

// The script and request log of one service instance. Thread-safe.
class ServiceScript {
 public:
  // Appends a rule for `operation`. Rules of one operation are tried in the order
  // they were added; a rule with calls left catches the call.
  OperationScript& Script(const std::string& operation);
  // Drops every rule (the request log stays).
  void ClearScripts();

  // Records the call and takes the first matching rule (or the default answer).
  ScriptedCall Take(const std::string& operation, nlohmann::json params = nlohmann::json::object());

  std::vector<RequestRecord> Requests() const;
  std::vector<RequestRecord> Requests(const std::string& operation) const;
  size_t CountOf(const std::string& operation) const;
  void ClearRequests();

  // The delay of every answer that no rule changes (0 frames by default).
  void SetDefaultDelayFrames(int frames);

 private:
  mutable std::mutex mutex;
  std::vector<std::pair<std::string, std::unique_ptr<OperationScript>>> rules;
  std::vector<RequestRecord> requests;
  int defaultFrames = 0;
};

// A liveness token for answers queued on the main thread: a queued answer holds
// the weak half and is dropped when its service was destroyed meanwhile.
class AliveToken {
 public:
  AliveToken() : token(std::make_shared<int>(0)) {}
  std::weak_ptr<int> Weak() const { return token; }

 private:
  std::shared_ptr<int> token;
};
