/*
 * Decides whether the game counts as online from configuration, scripted answers and whether the
 * backend answers. Verify and CheckConnection take their scripted call at once and settle it in a
 * delivered callback. For Verify that callback updates the pending count and the last scripted
 * verdict, from which Status works out its reply.
 */
#include "platform/reachability/LocalReachability.h"

#include "platform/backend.h"
#include "platform/service_script/Installed.h"

std::string_view ReachabilityStatusName(ReachabilityStatus status) {
  switch (status) {
    case ReachabilityStatus::Offline: return "Offline";
    case ReachabilityStatus::PendingVerification: return "PendingVerification";
    case ReachabilityStatus::Error: return "Error";
    case ReachabilityStatus::Mismatch: return "Mismatch";
    case ReachabilityStatus::NetVerified: return "NetVerified";
  }
  return "Error";
}

namespace {
Installed<Reachability>& Slot() {
  static Installed<Reachability> slot;
  return slot;
}
}  // namespace

Reachability& Reachability::Get() { return Slot().Get([] { return std::make_shared<LocalReachability>(); }); }
void Reachability::Install(std::shared_ptr<Reachability> service) { Slot().Install(std::move(service)); }
void Reachability::Uninstall() { Slot().Uninstall(); }
bool Reachability::IsInstalled() { return Slot().IsInstalled(); }

LocalReachability::LocalReachability(LocalReachabilityConfig c) : config(c) {
  if (config.verifyAtStart) Verify();
}

// A configured verdict wins even over a link that is not reachable; the backend is asked last.
ReachabilityStatus LocalReachability::Verdict() const {
  if (config.verdict) return *config.verdict;
  if (config.link == NetworkLink::NotReachable) return ReachabilityStatus::Offline;
  return Backend::Get().Answers() ? ReachabilityStatus::NetVerified : ReachabilityStatus::Offline;
}

ReachabilityStatus LocalReachability::Status() const {
  // A count rather than a flag, because checks may overlap: after two Verify calls the status
  // stays pending until both are delivered. It is also pending before the first check ends.
  if (pendingChecks > 0 || !verifiedOnce) return ReachabilityStatus::PendingVerification;
  if (checked) return *checked;
  return Verdict();
}

void LocalReachability::Verify() {
  auto call = script.Take("Verify");
  // Only a call without timing of its own takes the configured delay; a scripted one is kept.
  if (call.frames == 0 && call.seconds < 0) call.frames = config.pendingFrames;
  ++pendingChecks;
  std::optional<ReachabilityStatus> scripted;
  if (const auto* s = call.AnswerAs<ReachabilityStatus>()) scripted = *s;
  else if (call.failure) scripted = ReachabilityStatus::Error;
  call.Deliver([this, weak = alive.Weak(), scripted] {
    // The callback may outlive this object, so the token is tested before any member is touched.
    if (weak.expired()) return;
    --pendingChecks;
    verifiedOnce = true;
    // An unscripted check stores nothing here, which ends an earlier scripted verdict and returns
    // Status to the live one.
    checked = scripted;
  });
}

void LocalReachability::CheckConnection(std::function<void(bool)> done) {
  auto call = script.Take("CheckConnection");
  std::optional<bool> scripted;
  if (const auto* s = call.AnswerAs<bool>()) scripted = *s;
  else if (call.failure) scripted = false;
  call.Deliver([this, weak = alive.Weak(), scripted, done] {
    if (weak.expired() || !done) return;
    // Without a script the verdict is read at delivery, not when the question was asked.
    done(scripted ? *scripted : Verdict() == ReachabilityStatus::NetVerified);
  });
}
