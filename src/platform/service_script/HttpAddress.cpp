/*
 * Splits a web address into scheme, host, port and path, and reports malformed input as an empty
 * optional. The two public parsers pick the scheme and hand the remainder to one shared helper,
 * which cuts it at the first slash or question mark and checks both sides. The loopback test and
 * the address builder then work from the stored fields alone.
 */
#include "platform/service_script/HttpAddress.h"

#include <charconv>

namespace {
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

std::optional<HttpAddress> ParseAfterScheme(const std::string& rest, bool secure) {
  size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  HttpAddress a;
  a.secure = secure;
  a.port = secure ? 443 : 80;
  if (slash != std::string::npos) {
    a.path = rest.substr(slash);
    if (a.path[0] == '?') a.path = "/" + a.path;
  }
  if (authority.find('@') != std::string::npos) return std::nullopt;  // no credentials in addresses
  size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    std::string port = authority.substr(colon + 1);
    int p = 0;
    auto r = std::from_chars(port.data(), port.data() + port.size(), p);
    // from_chars stops at the first character that is no digit, so its end pointer must reach the
    // end of the text: "80x" is refused, not read as 80.
    if (port.empty() || r.ec != std::errc() || r.ptr != port.data() + port.size() || p < 1 || p > 65535)
      return std::nullopt;
    a.port = p;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  for (char c : authority)
    if (c <= ' ' || c == '/' || c == '\\') return std::nullopt;
  for (char c : a.path)
    if (static_cast<unsigned char>(c) < ' ') return std::nullopt;
  a.host = authority;
  return a;
}
}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(const std::string& url) {
  if (!StartsWith(url, "http://")) return std::nullopt;
  return ParseAfterScheme(url.substr(7), false);
}

std::optional<HttpAddress> HttpAddress::ParseWeb(const std::string& url) {
  if (StartsWith(url, "https://")) return ParseAfterScheme(url.substr(8), true);
  return Parse(url);
}

bool HttpAddress::IsLoopback() const {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.a.b.c written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0, digits = 0, value = 0;
  for (char c : host + ".") {
    if (c == '.') {
      if (digits == 0 || value > 255) return false;
      ++parts;
      digits = value = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      value = value * 10 + (c - '0');
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 4;
}

std::string HttpAddress::SchemeHostPort() const {
  return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port);
}
