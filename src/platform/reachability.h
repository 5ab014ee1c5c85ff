#pragma once
// The internet reachability verifier: whether the game may act online. It
// keeps one status; a check (Verify) makes it PendingVerification until its
// verdict arrives on the main thread. Also the device's network link, which
// the advert wrapper asks before it shows anything.

#include "platform/service_script.h"

#include <functional>
#include <memory>
#include <string_view>

// Stored nowhere, but the numbers are the ones the game's logs print.
enum class ReachabilityStatus : int { Offline = 0, PendingVerification = 1, Error = 2, Mismatch = 3, NetVerified = 4 };
std::string_view ReachabilityStatusName(ReachabilityStatus status);

// The device's network link.
enum class NetworkLink : int { NotReachable = 0, Carrier = 1, LocalArea = 2 };

class Reachability {
 public:
  virtual ~Reachability() = default;

  virtual ReachabilityStatus Status() const = 0;
  // Starts a new check; the status reads PendingVerification until the verdict.
  virtual void Verify() = 0;
  virtual NetworkLink Link() const = 0;
  // Requests a well-known page; `done` gets whether it answered (main thread).
  virtual void CheckConnection(std::function<void(bool reachable)> done) = 0;

  static Reachability& Get();
  static void Install(std::shared_ptr<Reachability> service);
  static void Uninstall();
  static bool IsInstalled();
};
