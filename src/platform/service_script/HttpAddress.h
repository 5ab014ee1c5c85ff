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
  bool secure = false;     // "https://": TLS with the server's certificate checked

  // Nothing for any other scheme, an empty host or a bad port.
  static std::optional<HttpAddress> Parse(const std::string& url);
  // "http://" or "https://" (port 443 by default).
  static std::optional<HttpAddress> ParseWeb(const std::string& url);
  // 127.0.0.0/8, "localhost" and ::1: the only hosts plain http may reach for
  // answers the game trusts, since nothing can change them on the way.
  bool IsLoopback() const;
  // "http[s]://host:port", as the HTTP client takes it.
  std::string SchemeHostPort() const;
};
