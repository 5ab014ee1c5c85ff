#pragma once
// A plain "http://host[:port][/path]" address taken apart without throwing.
// Stand-ins take addresses from the host configuration and from backend
// answers, so a malformed one must end in a logged failure, never a crash.

#include <optional>
#include <string>

struct HttpAddress {
  std::string host;
  int port = 80;
  std::string path = "/";  // with the query, if any

  // Nothing for any other scheme, an empty host or a bad port.
  static std::optional<HttpAddress> Parse(const std::string& url);
};
