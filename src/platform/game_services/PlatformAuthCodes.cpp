/*
 * Keeps issued codes in one process-wide map under a mutex, so issuing and redeeming may happen on
 * different threads. Issue adds a random code with its expiry, and Redeem removes it as it looks
 * up the user.
 */
#include "platform/game_services/PlatformAuthCodes.h"

#include "platform/backend/PasswordHash.h"

#include <chrono>
#include <map>
#include <mutex>

namespace {
struct Issued {
  std::string userId;
  // On the steady clock, so changing the system time neither extends nor ends a code.
  std::chrono::steady_clock::time_point expires;
};
struct Codes {
  std::mutex mutex;
  std::map<std::string, Issued> byCode;
};
Codes& C() {
  static Codes c;
  return c;
}
}  // namespace

std::string PlatformAuthCodes::Issue(const std::string& userId, double validSeconds) {
  std::string code = "4/" + PasswordHash::RandomHex(24);
  auto& c = C();
  std::lock_guard lock(c.mutex);
  auto now = std::chrono::steady_clock::now();
  // Drops expired codes on each issue, so unredeemed ones do not pile up.
  for (auto it = c.byCode.begin(); it != c.byCode.end();) it = it->second.expires <= now ? c.byCode.erase(it) : std::next(it);
  c.byCode[code] = Issued{userId, now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(validSeconds))};
  return code;
}

std::optional<std::string> PlatformAuthCodes::Redeem(const std::string& code) {
  auto& c = C();
  std::lock_guard lock(c.mutex);
  auto it = c.byCode.find(code);
  if (it == c.byCode.end()) return std::nullopt;
  Issued issued = it->second;
  // Erased before the expiry check, so a late attempt spends the code too.
  c.byCode.erase(it);
  if (issued.expires <= std::chrono::steady_clock::now()) return std::nullopt;
  return issued.userId;
}

void PlatformAuthCodes::Clear() {
  auto& c = C();
  std::lock_guard lock(c.mutex);
  c.byCode.clear();
}
