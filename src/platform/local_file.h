#pragma once
// Reading a file of the device (host configuration, remote settings, price
// list, content, saves) with a size cap. Only regular files are opened: a FIFO,
// a device such as /dev/zero or a directory is refused at once instead of
// hanging the start or filling memory, and at most cap + 1 bytes are ever
// read, so a huge file costs no more memory than the cap.

#include <cstddef>
#include <optional>
#include <string>

class LocalFile {
 public:
  enum class Error : int { None = 0, Missing = 1, NotRegular = 2, TooLarge = 3, Unreadable = 4 };

  struct Result {
    std::optional<std::string> bytes;  // the whole file when it was read
    Error error = Error::None;
    bool Ok() const { return bytes.has_value(); }
    // "no such file", "not a regular file", "too large", "cannot be read"; "" when read.
    std::string Why() const;
  };

  // The file at `path` when it is a regular file of at most `maxBytes`.
  static Result Read(const std::string& path, size_t maxBytes);

  // Caps for the kinds of files the game and its stand-ins read.
  static constexpr size_t kConfigBytes = size_t(1) << 20;   // host configuration, remote settings, price lists
  static constexpr size_t kContentBytes = size_t(64) << 20;  // scenes, catalogues, localisation tables
};
