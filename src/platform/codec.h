#pragma once
// Byte codecs the game's stored and exchanged texts need: Base64 (standard
// alphabet with padding) and zlib deflate/inflate. Decoding never throws: bad
// input gives none and a debug line. Inflating takes a cap on the output so a
// small hostile file cannot blow up into gigabytes (a "zip bomb").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Codec {
 public:
  // --- Base64 ---
  static std::string Base64Encode(std::string_view bytes);
  // None for a wrong length, a character outside the alphabet or misplaced padding.
  // Line breaks and blanks are not accepted: the texts we read never carry them.
  static std::optional<std::string> Base64Decode(std::string_view text);

  // --- zlib (the zlib wrapper format, RFC 1950) ---
  static std::string Compress(std::string_view bytes);
  // None when the data is not a complete zlib stream, fails its checksum, has
  // bytes after its end, or would inflate to more than `maxBytes`.
  static std::optional<std::string> Inflate(std::string_view compressed, size_t maxBytes);

  // --- both: a text compressed with zlib, then Base64 (the league replay document) ---
  static std::string CompressToBase64(std::string_view text);
  static std::optional<std::string> DecompressFromBase64(std::string_view text, size_t maxBytes);
};
