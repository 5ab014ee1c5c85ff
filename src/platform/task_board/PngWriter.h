#pragma once
// Encodes RGBA pixels as a PNG file (8-bit, no interlace), with zlib.

#include "platform/task_board.h"

#include <optional>
#include <string>

class PngWriter {
 public:
  // None when the image's size and its pixel bytes do not agree.
  static std::optional<std::string> Encode(const TaskBoardImage& image);
};
