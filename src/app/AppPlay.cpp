// The play mode of the executable: a play script after start-up.

#include "app/App.h"

#include "app/PlayScript.h"
#include "platform/engine.h"

#include <iostream>
#include <ostream>

int App::RunPlay(const std::optional<std::vector<PlayStep>>& steps, HostServices& services, std::ostream& out,
                 std::ostream& err) {
  PlayScript script(&services);
  const bool done = steps ? script.RunAll(*steps, out, err) : script.RunInteractive(std::cin, out, err);
  // Whatever the script reached is kept the way the game keeps it: the app's
  // ending saves the device storage whole, whether a step failed or not.
  return done ? kExitOk : kExitStepFailed;
}
