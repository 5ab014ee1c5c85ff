/*
 * Exercises Base64 and zlib packing separately and then chained, as text that is Base64 over a
 * zlib stream. Both decoders hand back an optional, so bad input shows up as no value and never as
 * partial bytes. Inflate also takes a cap on the output size, and the tests pin that cap to the
 * byte. Random inputs come from fixed seeds, so a failing case repeats on the next run.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  // The generator yields 32-bit numbers and only the low byte of each is kept, so zero bytes and
  // bytes above 127 turn up too.
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

TEST(Base64, KnownTexts) {
  // The standard's own examples.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  // Worked example: "f" is 0x66, bits 01100110. The first six give 25, 'Z'; the last two, filled
  // with four zeros, give 32, 'g'; two pads complete the group of four.
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Codec::Base64Encode(plain), encoded);
    EXPECT_EQ(Codec::Base64Decode(encoded), std::string(plain));
  }
}

TEST(Base64, EveryLengthAndByteRoundTrips) {
  // Lengths 0 to 69 go through all three remainders modulo 3, so endings with no pad, one pad and
  // two pads are all met. The length doubles as the seed.
  for (size_t n = 0; n < 70; ++n) {
    std::string bytes = RandomBytes(n, static_cast<unsigned>(n));
    EXPECT_EQ(Codec::Base64Decode(Codec::Base64Encode(bytes)), bytes) << n << " bytes";
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Codec::Base64Decode(Codec::Base64Encode(all)), all);
}

TEST(Base64, MalformedTextsGiveNone) {
  // Stray bits: in "Zh==" the 'h' is 33, 100001, and only its top two bits belong to the byte; the
  // other four, 0001, must be zero. Accepting them would let several texts decode to the same
  // bytes. The explicit length 4 keeps the zero byte inside its string.
  const std::string bad[] = {
      "Zg=",       // length not a multiple of 4
      "Zm9",       // same
      "Zm9v!A==",  // outside the alphabet
      "Zm 9v",     // blank
      "Zm9v\nYg==",
      "=Zm9",      // padding first
      "Zg==Zm9v",  // padding in the middle
      "Z===",      // three pad characters
      "Zh==",      // stray bits before the padding
      "Zm9=",      // stray bits (one pad)
      std::string("Zm\0v", 4),
      "Zm9v-_==",  // URL-safe alphabet is not ours
  };
  for (const std::string& text : bad) EXPECT_FALSE(Codec::Base64Decode(text).has_value()) << text;
}

TEST(Zlib, RoundTripsTextsAndBinary) {
  std::string replay = R"({"level_1":{"checkpoint_0":{"poses":{"pos_0":{"x":1.5,"y":2.0}}}}})";
  const std::string cases[] = {"", "a", replay, std::string(100000, 'z'), RandomBytes(50000, 7),
                               std::string("nul\0bytes", 9)};
  for (const std::string& bytes : cases) {
    std::string packed = Codec::Compress(bytes);
    // The cap is the exact original size, so a decoder that needs spare room beyond the real
    // output fails here.
    EXPECT_EQ(Codec::Inflate(packed, bytes.size()), bytes) << bytes.size() << " bytes";
    EXPECT_EQ(Codec::DecompressFromBase64(Codec::CompressToBase64(bytes), bytes.size()), bytes);
  }
  EXPECT_LT(Codec::Compress(std::string(100000, 'z')).size(), 1000u);
}

TEST(Zlib, CapRefusesOutputBeyondIt) {
  // 64 MiB of zeros pack into about 64 kB: a small file must not become a huge allocation.
  std::string bomb = Codec::Compress(std::string(64 << 20, '\0'));
  EXPECT_LT(bomb.size(), 100'000u);
  // The cap is 1 MiB against 64 MiB of real output, so the call has to give up partway instead of
  // returning the first part.
  EXPECT_FALSE(Codec::Inflate(bomb, 1 << 20).has_value());
  std::string text(1000, 'q');
  std::string packed = Codec::Compress(text);
  EXPECT_TRUE(Codec::Inflate(packed, 1000).has_value());   // exactly the cap is allowed
  EXPECT_FALSE(Codec::Inflate(packed, 999).has_value());
  EXPECT_FALSE(Codec::Inflate(packed, 0).has_value());
  EXPECT_FALSE(Codec::DecompressFromBase64(Codec::Base64Encode(bomb), 1 << 20).has_value());
}

TEST(Zlib, BrokenStreamsGiveNone) {
  std::string packed = Codec::Compress("the finish banner stays one second before the result screen");
  std::string corrupted = packed;
  // XOR with 0x55 flips four bits in the middle of the packed data.
  corrupted[corrupted.size() / 2] ^= 0x55;
  std::string badChecksum = packed;
  // A zlib stream ends with a checksum of the unpacked bytes. Flipping one bit there leaves the
  // packed data intact, so only comparing the checksum can catch it.
  badChecksum.back() ^= 0x01;
  const std::string cases[] = {
      "",                                   // nothing
      "not zlib at all",                    // wrong header
      packed.substr(0, packed.size() / 2),  // cut short
      packed.substr(0, packed.size() - 1),  // checksum cut
      corrupted,
      badChecksum,
      packed + "trailing",                  // bytes after the stream
      RandomBytes(200, 3),
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(Codec::Inflate(bytes, 1 << 20).has_value()) << bytes.size();
  // '@' is outside the Base64 alphabet, so this fails in the first stage. The next line is valid
  // Base64 whose content is no zlib stream, so it fails in the second.
  EXPECT_FALSE(Codec::DecompressFromBase64("@@@@", 1 << 20).has_value());
  EXPECT_FALSE(Codec::DecompressFromBase64(Codec::Base64Encode("plain text, not packed"), 1 << 20).has_value());
}

}  // namespace
