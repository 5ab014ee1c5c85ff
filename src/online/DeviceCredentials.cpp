/*
 * Makes random device credentials and keeps the password sealed in ProgressStore. Seal draws a
 * fresh nonce, XORs the secret with an HMAC keystream and appends a tag; Unseal checks that tag
 * before it decrypts. Both depend on DeviceKey, which takes the key from memory, then from its
 * file, and otherwise makes a new one. An empty key means none could be made, and both then refuse
 * to work.
 */
#include "online/DeviceCredentials.h"

#include "core/stores/ProgressStore.h"
#include "platform/backend/Sha256.h"
#include "platform/codec.h"
#include "platform/device.h"
#include "platform/engine/Engine.h"
#include "platform/log.h"
#include "platform/local_file.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kSealPrefix = "s1:";
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 16;
constexpr size_t kTagBytes = 16;

// A function-local static is built on first use, so callers do not depend on initialisation order
// between source files.
std::string& KeyInMemory() {
  static std::string key;
  return key;
}

// Bytes from the operating system's random source. It only fails on a broken
// system; the game then refuses to make credentials rather than weaken them.
bool OsRandom(void* out, size_t size) {
  auto* bytes = static_cast<uint8_t*>(out);
  size_t done = 0;
  while (done < size) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what has arrived.
    const ssize_t got = getrandom(bytes + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

// Uniform in [0, bound) by rejection, so no letter is favoured.
uint32_t OsUniform(uint32_t bound) {
  // Cuts the range to a multiple of bound, which must not be 0. For 26 the limit is 4294967295 -
  // 21 = 4294967274, and larger draws are repeated.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  for (;;) {
    uint32_t v = 0;
    if (!OsRandom(&v, sizeof v)) return 0;
    if (v < limit) return v % bound;
  }
}

std::string ReadKeyFile(const std::string& path) {
  // A key is a few bytes; anything larger is no key of ours.
  LocalFile::Result file = LocalFile::Read(path, 4096);
  return file.Ok() ? std::move(*file.bytes) : std::string();
}

// The device key: read from its file, or made once and written owner-only.
const std::string& DeviceKey() {
  std::string& key = KeyInMemory();
  if (key.size() == kKeyBytes) return key;
  std::optional<std::string> path;
  if (Device::EnsureDataDirectory()) path = Device::DataFilePath(DeviceCredentials::kKeyFile);
  if (path) {
    const std::string stored = ReadKeyFile(*path);
    if (stored.size() == kKeyBytes) {
      key = stored;
      return key;
    }
    // Anything sealed under the previous key fails its tag check from here on.
    if (!stored.empty()) Log::Error("DeviceCredentials: the device key file is damaged; a new key is made");
  }
  key.assign(kKeyBytes, '\0');
  if (!OsRandom(key.data(), key.size())) {
    Log::Error("DeviceCredentials: no random source; the device key is not made");
    // Clearing matters: a buffer left at 32 bytes would pass the size test above as a finished key
    // on the next call.
    key.clear();
    return key;
  }
  if (path) {
    std::filesystem::path p(*path);
    std::ofstream file(p, std::ios::binary | std::ios::trunc);
    file.write(key.data(), static_cast<std::streamsize>(key.size()));
    file.close();
    // With an error code the call reports failure instead of throwing; the key in memory stays
    // usable either way.
    std::error_code ec;
    std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    if (!file || ec) Log::Error("DeviceCredentials: the device key could not be kept; it lasts this run only");
  }
  return key;
}

std::string DigestBytes(const Sha256::Digest& d, size_t n) { return std::string(reinterpret_cast<const char*>(d.data()), n); }

// Keystream block i for a nonce: HMAC(key, "seal" | nonce | i).
std::string Keystream(const std::string& key, const std::string& nonce, size_t size) {
  std::string out;
  // Each block yields 32 bytes and the last is cut: 12 bytes need one block, 40 need two.
  for (uint32_t block = 0; out.size() < size; ++block) {
    std::string message = "seal" + nonce;
    message.append(reinterpret_cast<const char*>(&block), sizeof block);
    out += DigestBytes(Sha256::Hmac(key, message), 32);
  }
  out.resize(size);
  return out;
}

// The "tag" prefix keeps this use of the key apart from the "seal" messages of Keystream. Covering
// nonce and cipher makes a change to either one detectable.
std::string Tag(const std::string& key, const std::string& nonce, const std::string& cipher) {
  return DigestBytes(Sha256::Hmac(key, "tag" + nonce + cipher), kTagBytes);
}

// Looks at every byte instead of stopping at the first difference, so the time taken does not show
// how much matched.
bool SameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

DUSTLINE_ON_ENGINE_RESET([] { DeviceCredentials::ResetKey(); });

void DeviceCredentials::ResetKey() { KeyInMemory().clear(); }

std::string DeviceCredentials::RandomLetters(size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const bool upper = OsUniform(2) == 0;
    out += static_cast<char>((upper ? 'A' : 'a') + OsUniform(26));
  }
  return out;
}

std::string DeviceCredentials::Seal(const std::string& secret) {
  const std::string& key = DeviceKey();
  std::string nonce(kNonceBytes, '\0');
  if (key.empty() || !OsRandom(nonce.data(), nonce.size())) return "";
  std::string cipher = Keystream(key, nonce, secret.size());
  for (size_t i = 0; i < secret.size(); ++i) cipher[i] = static_cast<char>(cipher[i] ^ secret[i]);
  // The layout is nonce, cipher, tag: a 12-letter password gives 16 + 12 + 16 = 44 bytes before
  // Base64. Unseal cuts at the same offsets, so both must change together.
  return kSealPrefix + Codec::Base64Encode(nonce + cipher + Tag(key, nonce, cipher));
}

std::optional<std::string> DeviceCredentials::Unseal(const std::string& sealed) {
  const std::string prefix = kSealPrefix;
  if (sealed.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::optional<std::string> raw = Codec::Base64Decode(std::string_view(sealed).substr(prefix.size()));
  // At least 32 bytes are needed, or the length subtraction below would wrap around.
  if (!raw || raw->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::string& key = DeviceKey();
  if (key.empty()) return std::nullopt;
  const std::string nonce = raw->substr(0, kNonceBytes);
  const std::string cipher = raw->substr(kNonceBytes, raw->size() - kNonceBytes - kTagBytes);
  if (!SameBytes(raw->substr(raw->size() - kTagBytes), Tag(key, nonce, cipher))) return std::nullopt;
  std::string secret = Keystream(key, nonce, cipher.size());
  for (size_t i = 0; i < cipher.size(); ++i) secret[i] = static_cast<char>(secret[i] ^ cipher[i]);
  return secret;
}

// When sealing fails an empty text is stored, which LoadPassword later reports as unopenable. The
// caller has to save the store.
void DeviceCredentials::Store(const std::string& login, const std::string& password) {
  ProgressStore::SetString("mobileLogin", login);
  ProgressStore::SetString("mobilePass", Seal(password));
}

std::string DeviceCredentials::LoadLogin() { return ProgressStore::GetString("mobileLogin", ""); }

std::optional<std::string> DeviceCredentials::LoadPassword() {
  // A missing entry returns none without a log line; only a stored value that fails to open is
  // logged.
  if (!ProgressStore::HasKey("mobilePass")) return std::nullopt;
  std::optional<std::string> password = Unseal(ProgressStore::GetString("mobilePass", ""));
  if (!password) Log::Error("DeviceCredentials: the stored device password cannot be opened");
  return password;
}
