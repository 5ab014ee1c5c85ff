#pragma once
// The internet verdict every online action reads. Each frame it copies the
// reachability verifier's status into a plain flag (reachable only when the
// verifier has verified the net); it also routes the hub's "no internet"
// windows and the Play control's repeated press. One persistent instance,
// placed on the boot scene.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/reachability.h"

#include <functional>
#include <optional>

class CheckInternet : public Component {
 public:
  static inline Ref<CheckInternet> instance;

  // The verifier; the installed reachability service when the component wakes
  // (none without one: the game is then offline).
  Reachability* irv = nullptr;

  // --- lifecycle ---
  // The first one registers and survives scene loads; a later copy destroys its object.
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // --- the verdict ---
  // The current flag. Reading it while reachable lifts a zero offline-play
  // allowance by one step.
  bool internet();
  // The flag without side effects (for logs and tests).
  bool Peek() const { return internet_; }
  // The verifier's verdict this moment, not the flag of the last frame: for a
  // decision that must not outlive a connection lost since (a rated run).
  bool IsVerifiedNow() const { return irv != nullptr && irv->Status() == ReachabilityStatus::NetVerified; }
  // The verifier's status; none without a verifier.
  std::optional<ReachabilityStatus> Status() const;

  // Applies the current flag: from a hub click (the "no internet" windows),
  // from the offline allowance (its follow-up), and from the Play control (its
  // flag takes the verdict and the press runs again).
  void Check(bool isFromClick, bool isFromADRating, bool isFromClickPlay);
  // The Play control's form of the third case: `setFlag` gets the verdict, then
  // `pressAgain` runs.
  void CheckFromPlay(const std::function<void(bool)>& setFlag, const std::function<void()>& pressAgain);

 private:
  void LiftZeroRating();

  bool internet_ = true;  // true from construction until the first frame
};
