#pragma once
// The reachability stand-in. With a fixed verdict from the host configuration
// it reports that verdict; otherwise it follows whether the installed backend
// answers, read afresh at every Status once the first check is over. A check
// takes `pendingFrames` frames. Script("Verify").Answer(ReachabilityStatus::X)
// sets the verdict of one check; Script("CheckConnection").Answer(true/false).

#include "platform/reachability.h"

#include <optional>

struct LocalReachabilityConfig {
  std::optional<ReachabilityStatus> verdict;  // none: follow the backend
  int pendingFrames = 1;
  NetworkLink link = NetworkLink::LocalArea;
  bool verifyAtStart = true;
};

class LocalReachability : public Reachability {
 public:
  explicit LocalReachability(LocalReachabilityConfig config = {});

  ReachabilityStatus Status() const override;
  void Verify() override;
  NetworkLink Link() const override { return config.link; }
  void CheckConnection(std::function<void(bool)> done) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  void SetVerdict(std::optional<ReachabilityStatus> verdict) { config.verdict = verdict; }
  void SetLink(NetworkLink link) { config.link = link; }

 private:
  ReachabilityStatus Verdict() const;

  LocalReachabilityConfig config;
  ServiceScript script;
  int pendingChecks = 0;
  std::optional<ReachabilityStatus> checked;  // verdict of the last check, when scripted
  bool verifiedOnce = false;
  AliveToken alive;
};
