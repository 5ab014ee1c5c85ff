#pragma once
// The device's own backend credentials (a user name of 8 letters and a
// password of 12), for the login that needs no phone game services. Letters
// are drawn from the operating system's random source, never from the game's
// seeded random numbers, and the password is kept sealed: the progress store
// holds it only encrypted and authenticated under a device key that lives in
// its own owner-only file of the data directory (in memory when there is no
// data directory). Nothing here ever writes the password to the log.

#include <optional>
#include <string>

class DeviceCredentials {
 public:
  // n letters, each upper or lower case with equal odds, then uniform over A-Z / a-z.
  static std::string RandomLetters(size_t n);

  // Stores "mobileLogin" and the sealed "mobilePass" (the store is not saved here).
  static void Store(const std::string& login, const std::string& password);
  // The stored password; none (logged, without the value) when it is missing,
  // tampered with, or sealed under another device key.
  static std::optional<std::string> LoadPassword();
  static std::string LoadLogin();

  // The sealed form of a secret under the device key, and back.
  static std::string Seal(const std::string& secret);
  static std::optional<std::string> Unseal(const std::string& sealed);

  // The device key's file inside the data directory.
  static constexpr const char* kKeyFile = "device.key";
  // Forgets the key held in memory (tests; the next use reads or makes it again).
  static void ResetKey();
};
