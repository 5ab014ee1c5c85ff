/*
 * Holds scripted answers and a log of calls. The builder methods fill in a rule; Take logs a call
 * and copies the first usable rule into a ScriptedCall, whose Deliver queues the answer on the
 * main thread. One mutex guards the rule list and the log.
 */
#include "platform/service_script.h"

#include "platform/main_thread.h"

OperationScript& OperationScript::Fail(ServiceError error) {
  failure = std::move(error);
  return *this;
}
OperationScript& OperationScript::AfterFrames(int f) {
  frames = f < 0 ? 0 : f;
  // Deliver prefers seconds whenever it is not negative, so an earlier AfterSeconds must be undone
  // for the frame count to apply.
  seconds = -1;
  return *this;
}
OperationScript& OperationScript::AfterSeconds(double s) {
  seconds = s < 0 ? 0 : s;
  return *this;
}
OperationScript& OperationScript::Never() {
  never = true;
  return *this;
}
OperationScript& OperationScript::Times(int count) {
  timesLeft = count < 0 ? 0 : count;
  return *this;
}

void ScriptedCall::Deliver(std::function<void()> task) const {
  if (never) return;
  if (seconds >= 0)
    MainThread::PostAfterSeconds(seconds, std::move(task));
  else
    MainThread::PostAfterFrames(frames, std::move(task));
}

OperationScript& ServiceScript::Script(const std::string& operation) {
  std::lock_guard lock(mutex);
  rules.emplace_back(operation, std::make_unique<OperationScript>());
  // Each rule sits behind its own pointer, so this reference survives growth of the vector, until
  // the rule is spent or cleared.
  return *rules.back().second;
}

void ServiceScript::ClearScripts() {
  std::lock_guard lock(mutex);
  rules.clear();
}

ScriptedCall ServiceScript::Take(const std::string& operation, nlohmann::json params) {
  std::lock_guard lock(mutex);
  requests.push_back({operation, std::move(params)});
  ScriptedCall call;
  call.frames = defaultFrames;
  for (auto it = rules.begin(); it != rules.end(); ++it) {
    if (it->first != operation) continue;
    OperationScript& rule = *it->second;
    if (rule.timesLeft == 0) continue;
    call.failure = rule.failure;
    call.answer = rule.answer;
    // Replaces the default delay even when the rule set none; the answer then gets 0 frames.
    call.frames = rule.frames;
    call.seconds = rule.seconds;
    call.never = rule.never;
    // With Times(2) the count goes 2, 1, 0 and the second call erases the rule. Erasing
    // invalidates both rule and it, so the copies come first and the loop must end here.
    if (rule.timesLeft > 0 && --rule.timesLeft == 0) rules.erase(it);
    break;
  }
  return call;
}

std::vector<RequestRecord> ServiceScript::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

std::vector<RequestRecord> ServiceScript::Requests(const std::string& operation) const {
  std::lock_guard lock(mutex);
  std::vector<RequestRecord> out;
  for (const auto& r : requests)
    if (r.operation == operation) out.push_back(r);
  return out;
}

size_t ServiceScript::CountOf(const std::string& operation) const {
  std::lock_guard lock(mutex);
  size_t n = 0;
  for (const auto& r : requests)
    if (r.operation == operation) ++n;
  return n;
}

void ServiceScript::ClearRequests() {
  std::lock_guard lock(mutex);
  requests.clear();
}

void ServiceScript::SetDefaultDelayFrames(int frames) {
  std::lock_guard lock(mutex);
  defaultFrames = frames < 0 ? 0 : frames;
}
