#include "platform/service_script/HttpAddress.h"

#include <charconv>

std::optional<HttpAddress> HttpAddress::Parse(const std::string& url) {
  const std::string scheme = "http://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  std::string rest = url.substr(scheme.size());
  size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  HttpAddress a;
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
