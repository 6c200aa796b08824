/*
 * Parses allowlist entries typed by the owner into scheme, host and port. The parsed entries are
 * used both to check a browser Origin and to build a frame-ancestors source list. Both paths
 * re-parse the raw entries on every call, so an entry that does not parse is silently ignored
 * rather than rejected. In an entry, an empty scheme or port means any.
 */
#include "deploy/origin_allowlist.hpp"

#include <algorithm>
#include <cctype>

namespace palvinor::sandbox {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return out;
}

bool isHostChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '-' || ch == '.';
}

// Checks only that there are one to five digits, not the numeric range, so "99999" passes.
bool isDigits(std::string_view text) {
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// "host[:port]" with the scheme already taken off; nothing when malformed.
std::optional<AllowedDomain> hostAndPort(std::string scheme, std::string_view rest) {
  AllowedDomain out{std::move(scheme), {}, {}};
  // Everything after the first colon is taken as the port, so "a.com:80:1" fails the digit check.
  const auto colon = rest.find(':');
  std::string_view host = rest.substr(0, colon);
  if (colon != std::string_view::npos) {
    out.port = std::string(rest.substr(colon + 1));
    if (!isDigits(out.port)) return std::nullopt;
  }
  // The host may hold only letters, digits, '-' and '.', with no dot at either end. For example,
  // "example.com." is refused.
  if (host.empty() || host.front() == '.' || host.back() == '.' ||
      !std::all_of(host.begin(), host.end(), isHostChar)) {
    return std::nullopt;
  }
  out.host = lower(host);
  return out;
}

std::string defaultPort(const std::string& scheme) { return scheme == "https" ? "443" : "80"; }

}  // namespace

std::optional<AllowedDomain> parseAllowedDomain(std::string_view entry) {
  while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front()))) {
    entry.remove_prefix(1);
  }
  while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back()))) {
    entry.remove_suffix(1);
  }
  std::string scheme;
  const auto separator = entry.find("://");
  if (separator != std::string_view::npos) {
    scheme = lower(entry.substr(0, separator));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    entry.remove_prefix(separator + 3);
  }
  // A trailing path ("example.com/", "example.com/shop") names the same site.
  entry = entry.substr(0, entry.find('/'));
  return hostAndPort(std::move(scheme), entry);
}

bool originAllowed(std::string_view origin, const std::vector<std::string>& domains) {
  const auto separator = origin.find("://");
  if (separator == std::string_view::npos) return false;
  const std::string scheme = lower(origin.substr(0, separator));
  if (scheme != "http" && scheme != "https") return false;
  const auto rest = origin.substr(separator + 3);
  // A path after the host makes the origin malformed, since an Origin is only scheme, host and
  // port.
  if (rest.find('/') != std::string_view::npos) return false;
  const auto visitor = hostAndPort(scheme, rest);
  if (!visitor) return false;
  const std::string visitorPort = visitor->port.empty() ? defaultPort(scheme) : visitor->port;
  return std::any_of(domains.begin(), domains.end(), [&](const std::string& entry) {
    const auto allowed = parseAllowedDomain(entry);
    return allowed && allowed->host == visitor->host &&
           (allowed->scheme.empty() || allowed->scheme == scheme) &&
           (allowed->port.empty() || allowed->port == visitorPort);
  });
}

std::string frameAncestors(const std::vector<std::string>& domains) {
  std::string sources = "'self'";
  for (const auto& entry : domains) {
    const auto allowed = parseAllowedDomain(entry);
    if (!allowed) continue;
    sources += ' ';
    if (!allowed->scheme.empty()) sources += allowed->scheme + "://";
    sources += allowed->host;
    // An entry without a port becomes ":*", so framing from any port is allowed, as in
    // originAllowed. For example, ["example.com", "bad;x"] gives "'self' example.com:*".
    sources += allowed->port.empty() ? std::string(":*") : ":" + allowed->port;
  }
  return sources;
}

}  // namespace palvinor::sandbox
