#pragma once
// Salted, stretched password records (PBKDF2 with HMAC-SHA-256). The stored
// text carries its own scheme and iteration count, so a later change of the
// default still verifies old records:
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"

#include <string>
#include <string_view>

class PasswordHash {
 public:
  // A new record for `password` with a fresh random salt.
  static std::string Make(std::string_view password, int iterations);
  // True when `password` matches `record`; a malformed record never matches.
  static bool Verify(std::string_view password, std::string_view record);
  // Random bytes as lower-case hex (salts, tokens, ids).
  static std::string RandomHex(size_t bytes);
};
