#include "platform/rooms/Enet.h"

#include "platform/log.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

namespace rooms {

bool EnsureEnet() {
  // ENet is never shut down: the process may hold hosts until its very end.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (!ok) Log::Error("rooms: ENet could not start");
  });
  return ok;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace rooms
