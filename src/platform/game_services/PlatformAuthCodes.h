#pragma once
// The one-time server auth codes of the phone game services. The local game
// services issue a code for their signed-in user; the local backend redeems it
// to learn whose code it is. A code works once and only for a short while, so
// a code seen in transit cannot be used to sign in as that player later.

#include <cstdint>
#include <optional>
#include <string>

class PlatformAuthCodes {
 public:
  // A fresh code for `userId`, valid for `validSeconds`.
  static std::string Issue(const std::string& userId, double validSeconds = 300);
  // The user of an unused, unexpired code; the code is spent either way.
  static std::optional<std::string> Redeem(const std::string& code);
  // Forgets every code (test teardown).
  static void Clear();
};
