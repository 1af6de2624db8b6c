/*
 * Works on the text of an address alone, with no name lookup. parseUrl splits it into scheme, host
 * and port, and mayCall decides from those parts. addressForLog does its own cutting, so text that
 * parseUrl turns down can still be logged.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/net/http.h"

namespace engine::net {

UrlParts parseUrl(const std::string& url) {
  UrlParts parts;
  auto sep = url.find("://");
  if (sep == std::string::npos) return parts;
  std::string scheme = url.substr(0, sep);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return parts;
  std::string rest = url.substr(sep + 3);
  // Ends at the first of / ? #, so an @ or a colon further on is not taken for a user part or a
  // port.
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  std::string host, port;
  if (!authority.empty() && authority[0] == '[') {  // [v6 address]:port
    auto close = authority.find(']');
    if (close == std::string::npos) return parts;
    host = authority.substr(1, close - 1);
    // For [::1]:8080 close is 4, so the host is ::1 and the port text starts at index 6.
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return parts;
      port = authority.substr(close + 2);
    }
  } else {
    auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon + 1);
  }
  if (host.empty()) return parts;
  int number = scheme == "https" ? 443 : 80;
  if (!port.empty()) {
    // Five digits at most keep stoi within int: 99999 converts, then fails the range check. A
    // colon with nothing after it keeps the scheme's port.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
      return parts;
    number = std::stoi(port);
    if (number < 1 || number > 65535) return parts;
  }
  parts.ok = true;
  parts.scheme = scheme;
  parts.host = host;
  parts.port = number;
  return parts;
}

bool mayCall(const std::string& url) {
  const auto parts = parseUrl(url);
  if (!parts.ok) return false;
  if (parts.scheme == "https") return true;
  return parts.host == "127.0.0.1" || parts.host == "localhost" || parts.host == "::1";
}

std::string addressForLog(const std::string& url) {
  const std::string cut = url.substr(0, url.find_first_of("?#"));
  const auto sep = cut.find("://");
  // Without a scheme the user part cannot be located, so text with an @ is replaced whole.
  if (sep == std::string::npos) return cut.find('@') == std::string::npos ? cut : "(address)";
  const auto pathStart = cut.find('/', sep + 3);
  std::string authority = cut.substr(sep + 3, pathStart == std::string::npos ? std::string::npos : pathStart - sep - 3);
  if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  return cut.substr(0, sep + 3) + authority + (pathStart == std::string::npos ? "" : cut.substr(pathStart));
}

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 makes the zero byte one of the characters looked for; without it the string would
  // end there.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace engine::net
