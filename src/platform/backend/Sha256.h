#pragma once
// SHA-256 and HMAC-SHA-256, small and self-contained: the backend stand-in
// needs them to keep passwords salted and stretched, never in clear.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(const void* data, size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  Digest Finish();

  static Digest Hash(std::string_view data);
  static Digest Hmac(std::string_view key, std::string_view message);
  static std::string ToHex(const uint8_t* data, size_t size);
  static std::string ToHex(const Digest& d) { return ToHex(d.data(), d.size()); }

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state;
  std::array<uint8_t, 64> buffer{};
  size_t buffered = 0;
  uint64_t totalBytes = 0;
};
