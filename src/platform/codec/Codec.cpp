/*
 * Turns bytes into Base64 text or a zlib stream and back. CompressToBase64 runs Compress and then
 * Base64Encode; DecompressFromBase64 undoes them in reverse, Base64Decode first and Inflate
 * second. The decoding side answers nullopt for malformed input, while Compress answers an empty
 * string when zlib cannot start. Nothing is kept between calls: a z_stream lives within one call
 * and has to be ended on every path that follows a successful init.
 */
#include "platform/codec.h"

#include "platform/log.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  // -1 marks a byte outside the alphabet. '=' is among them, so padding is refused wherever the
  // decoder does not expect it.
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Codec::Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts keep bytes from 0x80 up from being sign-extended over their neighbours.
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  // One or two bytes are left over; the missing ones count as zero bits. "M" (0x4D) gives n =
  // 0x4D0000, sextets 19 and 16, so "TQ==".
  if (rest > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Codec::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    Log::Debug("Codec: Base64 text of {} characters is not a multiple of 4", text.size());
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    // Only the last group may be padded. "A===" counts as two pads and then fails on its second
    // character.
    if (last) pad = (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=');
    uint32_t n = 0;
    for (size_t j = 0; j < 4; ++j) {
      // Padding shifts in zeros, so the real bytes sit at the same bit positions as in a full
      // group. "TQ==" gives 0x4D0000 and passes the check below; "TR==" gives 0x4D1000 and is
      // refused.
      if (j >= 4 - static_cast<size_t>(pad)) {
        n <<= 6;
        continue;
      }
      int8_t v = kDecode[static_cast<unsigned char>(text[i + j])];
      if (v < 0) {
        Log::Debug("Codec: Base64 text has a bad character at {}", i + j);
        return std::nullopt;
      }
      n = (n << 6) | static_cast<uint32_t>(v);
    }
    // Bits below the last whole byte must be zero, so each text has one meaning.
    if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) {
      Log::Debug("Codec: Base64 text has stray bits before its padding");
      return std::nullopt;
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

std::string Codec::Compress(std::string_view bytes) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) {
    Log::Error("Codec: deflateInit failed");
    return {};
  }
  std::string out;
  std::array<unsigned char, 16384> chunk;
  size_t offset = 0;
  int flush = Z_NO_FLUSH;
  do {
    // zlib counts in uInt; feed big inputs in slices.
    size_t slice = std::min<size_t>(bytes.size() - offset, UINT_MAX / 2);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
    z.avail_in = static_cast<uInt>(slice);
    offset += slice;
    // Z_FINISH goes with the last slice. Empty input still makes one pass with it and yields a
    // valid stream of no data.
    flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled chunk may mean that zlib holds more output, so the same slice is drained
    // until room is left over.
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return out;
}

std::optional<std::string> Codec::Inflate(std::string_view compressed, size_t maxBytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    Log::Error("Codec: inflateInit failed");
    return std::nullopt;
  }
  // avail_in is a uInt, so a larger size would be cut short by the cast below.
  if (compressed.size() > UINT_MAX) {
    inflateEnd(&z);
    Log::Debug("Codec: compressed input too large");
    return std::nullopt;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  std::array<unsigned char, 16384> chunk;
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    size_t produced = chunk.size() - z.avail_out;
    // Checked before appending, so the result never grows past maxBytes however strongly the input
    // expands. Exactly maxBytes is still accepted.
    if (out.size() + produced > maxBytes) {
      inflateEnd(&z);
      Log::Debug("Codec: inflated data exceed the cap of {} bytes", maxBytes);
      return std::nullopt;
    }
    out.append(reinterpret_cast<char*>(chunk.data()), produced);
    // Z_BUF_ERROR with input left means no progress was possible: a broken stream.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) break;
  }
  // Input left over after the stream's end makes the whole text invalid, as does a stream that
  // stops early.
  bool complete = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!complete) {
    Log::Debug("Codec: not a complete zlib stream (code {})", rc);
    return std::nullopt;
  }
  return out;
}

std::string Codec::CompressToBase64(std::string_view text) { return Base64Encode(Compress(text)); }

// Empty text decodes to no bytes, which Inflate then refuses because they hold no zlib stream.
std::optional<std::string> Codec::DecompressFromBase64(std::string_view text, size_t maxBytes) {
  auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  return Inflate(*bytes, maxBytes);
}
