/*
 * Builds a PNG in memory: Encode checks the size, puts a filter byte before each pixel row,
 * compresses the result with zlib and wraps it in chunks through Chunk, which writes its numbers
 * with Put32.
 */
#include "platform/task_board/PngWriter.h"

#include <zlib.h>

namespace {
void Put32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}
// The length counts the data alone, while the CRC covers the four type letters too.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}
}  // namespace

std::optional<std::string> PngWriter::Encode(const TaskBoardImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) return std::nullopt;
  size_t row = size_t(image.width) * 4;
  if (image.rgba.size() != row * size_t(image.height)) return std::nullopt;
  std::string raw;
  // A 2×2 image has 8-byte rows, so raw takes 2 × 9 = 18 bytes.
  raw.reserve((row + 1) * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(image.rgba.data()) + row * size_t(y), row);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), 6) != Z_OK)
    return std::nullopt;
  // compress2 has lowered size from the upper bound to the bytes written; the spare tail must go.
  packed.resize(size);
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, uint32_t(image.width));
  Put32(header, uint32_t(image.height));
  header += char(8);  // bit depth
  header += char(6);  // RGBA
  header += std::string(3, '\0');
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", "");
  return out;
}
