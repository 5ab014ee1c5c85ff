/*
 * Makes and checks password records. Make draws a random salt, stretches the password with it and
 * joins scheme, iteration count, salt and hash with '$'. Verify splits such a record, repeats the
 * derivation with the record's own salt and count, and compares the hex results, so both must feed
 * Derive the same raw salt bytes.
 */
#include "platform/backend/PasswordHash.h"

#include "platform/backend/Sha256.h"

#include <charconv>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

namespace {
constexpr int kMaxIterations = 10'000'000;

std::string Derive(std::string_view password, std::string_view salt, int iterations) {
  // PBKDF2, one block (32 bytes of output are all we keep).
  std::string first(salt);
  // The explicit length 4 is needed: the literal starts with a zero byte, so a plain C-string
  // append would add nothing. These bytes are block number 1, big-endian.
  first.append("\x00\x00\x00\x01", 4);
  Sha256::Digest u = Sha256::Hmac(password, first);
  Sha256::Digest t = u;
  // Starts at 1 because the first HMAC is already in t; a count of 1 skips the loop.
  for (int i = 1; i < iterations; ++i) {
    u = Sha256::Hmac(password, std::string_view(reinterpret_cast<const char*>(u.data()), u.size()));
    for (size_t k = 0; k < t.size(); ++k) t[k] ^= u[k];
  }
  return Sha256::ToHex(t);
}

bool FromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    // The end check catches half-parsed pairs: "4g" yields 4 without an error but stops one
    // character early.
    if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
    out += char(v);
  }
  return true;
}

bool SameText(std::string_view a, std::string_view b) {
  // Compares every byte so the time taken does not tell how much matched.
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
  return diff == 0;
}
}  // namespace

std::string PasswordHash::RandomHex(size_t bytes) {
  static std::mutex mutex;
  static std::random_device device;
  std::lock_guard lock(mutex);
  std::vector<uint8_t> raw(bytes);
  for (auto& b : raw) b = uint8_t(device());
  return Sha256::ToHex(raw.data(), raw.size());
}

std::string PasswordHash::Make(std::string_view password, int iterations) {
  if (iterations < 1) iterations = 1;
  if (iterations > kMaxIterations) iterations = kMaxIterations;
  std::string saltHex = RandomHex(16);
  std::string salt;
  FromHex(saltHex, salt);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + saltHex + "$" + Derive(password, salt, iterations);
}

bool PasswordHash::Verify(std::string_view password, std::string_view record) {
  constexpr std::string_view scheme = "pbkdf2-sha256$";
  if (record.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = record.substr(scheme.size());
  size_t a = rest.find('$');
  if (a == std::string_view::npos) return false;
  size_t b = rest.find('$', a + 1);
  if (b == std::string_view::npos) return false;
  int iterations = 0;
  auto r = std::from_chars(rest.data(), rest.data() + a, iterations);
  // A count such as "10x" fails the end check, and the upper limit bounds the work one record can
  // demand.
  if (r.ec != std::errc() || r.ptr != rest.data() + a || iterations < 1 || iterations > kMaxIterations) return false;
  std::string salt;
  if (!FromHex(rest.substr(a + 1, b - a - 1), salt)) return false;
  return SameText(Derive(password, salt, iterations), rest.substr(b + 1));
}
