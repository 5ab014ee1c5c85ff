/*
 * Reads a whole regular file into memory or reports why it could not. Read opens the path first
 * and then examines the open descriptor, so the file that was checked is the one that is read even
 * if the path is replaced meanwhile. Failures leave `bytes` empty, which is what Ok() tests.
 */
#include "platform/local_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string LocalFile::Result::Why() const {
  switch (error) {
    case Error::None: return "";
    case Error::Missing: return "no such file";
    case Error::NotRegular: return "not a regular file";
    case Error::TooLarge: return "too large";
    case Error::Unreadable: break;
  }
  return "cannot be read";
}

LocalFile::Result LocalFile::Read(const std::string& path, size_t maxBytes) {
  Result result;
  // c_str() would end at an embedded NUL and open a different, shorter name.
  if (path.empty() || path.find('\0') != std::string::npos) {
    result.error = Error::Missing;
    return result;
  }
  // Non-blocking: opening a FIFO without a writer must not wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = errno == ENOENT || errno == ENOTDIR ? Error::Missing : Error::Unreadable;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    result.error = Error::Unreadable;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    result.error = Error::NotRegular;
    return result;
  }
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    result.error = Error::TooLarge;
    return result;
  }
  // The size can change while reading: never take more than cap + 1 bytes.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    // With a cap of 10 and 10 bytes held, room is 1: getting that byte proves the file grew past
    // the cap, while 0 means it fits.
    const size_t room = maxBytes + 1 - bytes.size();
    const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so the read is simply repeated.
      if (errno == EINTR) continue;
      ::close(fd);
      result.error = Error::Unreadable;
      return result;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) {
      ::close(fd);
      result.error = Error::TooLarge;
      return result;
    }
  }
  ::close(fd);
  result.bytes = std::move(bytes);
  return result;
}
