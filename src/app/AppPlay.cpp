// The play mode of the executable: a play script after start-up.

#include "app/App.h"

#include "app/PlayScript.h"
#include "platform/engine.h"
#include "platform/host_config.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>
#include <thread>

namespace {
// While the rooms client connects or is connected the script shares a race
// with another process (or waits on the relay), so its frames keep the wall
// clock's pace: 60 frames and 50 physics steps per real second. Offline the
// loop runs as fast as it can and stays deterministic.
class WallClockPacer {
 public:
  explicit WallClockPacer(std::shared_ptr<RoomsClient> rooms) : rooms(std::move(rooms)) {}
  void operator()() {
    using Clock = std::chrono::steady_clock;
    const bool online = rooms && (rooms->IsConnecting() || rooms->IsConnected());
    if (!online) {
      pacing = false;
      return;
    }
    const Clock::time_point now = Clock::now();
    if (!pacing) {
      pacing = true;
      due = now;
      return;
    }
    due += std::chrono::nanoseconds(1'000'000'000 / Engine::kFramesPerSecond);
    // A stalled machine catches up a quarter of a second at most, never in a rush of frames.
    if (now - due > std::chrono::milliseconds(250)) due = now;
    if (due > now) std::this_thread::sleep_until(due);
  }

 private:
  std::shared_ptr<RoomsClient> rooms;
  bool pacing = false;
  std::chrono::steady_clock::time_point due;
};
}  // namespace

int App::RunPlay(const std::optional<std::vector<PlayStep>>& steps, HostServices& services, std::ostream& out,
                 std::ostream& err) {
  PlayScript script(&services);
  Engine::SetFramePacer(WallClockPacer(services.rooms));
  const bool done = steps ? script.RunAll(*steps, out, err) : script.RunInteractive(std::cin, out, err);
  Engine::SetFramePacer({});
  // Whatever the script reached is kept the way the game keeps it: the app's
  // ending saves the device storage whole, whether a step failed or not.
  return done ? kExitOk : kExitStepFailed;
}
