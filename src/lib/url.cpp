/*
 * Splits an absolute URL into scheme, optional authority (host and port), path, query and
 * fragment, with no percent-decoding. parseUrl rejects whitespace and control bytes, checks and
 * lower-cases the scheme, then cuts the fragment and after it the query off the end. Only when
 * "//" follows the scheme does it hand the authority to parseAuthority, which drops user info,
 * splits host from port and lower-cases the host. writtenAuthority returns the authority slice
 * untouched.
 */
#include "lib/url.hpp"

#include <algorithm>
#include <cctype>

namespace palvinor {
namespace {

// Each byte goes through unsigned char so bytes above 127 never reach tolower as negative values.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The scheme must start with a letter and then hold only letters, digits, "+", "-" or ".":
// "git+ssh" passes and "1http" fails.
bool validScheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

// Any byte up to and including space (0x20), or DEL (0x7f), counts as forbidden.
bool hasForbiddenCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// At most five digits keeps value well inside int before the range check. "65536" is rejected and
// "080" gives 80. On empty input port is left as it was.
bool parsePort(std::string_view digits, std::optional<int>& port) {
  if (digits.empty()) return true;  // "host:" means the default port
  if (digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

bool parseAuthority(std::string_view authority, ParsedUrl& url) {
  // Only the last "@" ends the user info, so "a@b@host" leaves "host".
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view portText;
  // An IPv6 literal keeps its brackets in host; after "]" only nothing or ":port" is allowed.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    auto rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      portText = rest.substr(1);
    }
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    // Otherwise the first colon splits host from port; "example.com:" gives an empty port text,
    // which means the default.
    host = authority.substr(0, colon);
    portText = authority.substr(colon + 1);
  }
  // A bracket anywhere in a host that does not begin with "[" rejects the authority, for example
  // "a]b".
  if (host.find_first_of("[]") != std::string_view::npos && host.front() != '[') return false;
  if (!parsePort(portText, url.port)) return false;
  url.host = lower(host);
  return true;
}

}  // namespace

std::optional<ParsedUrl> parseUrl(std::string_view text) {
  if (text.empty() || hasForbiddenCharacter(text)) return std::nullopt;
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto scheme = text.substr(0, colon);
  if (!validScheme(scheme)) return std::nullopt;

  ParsedUrl url;
  url.scheme = lower(scheme);
  std::string_view rest = text.substr(colon + 1);

  // The fragment is cut first, so a "?" inside it stays there: "a:/p#x?y" gives fragment "x?y" and
  // no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  if (rest.starts_with("//")) {
    url.hasAuthority = true;
    rest.remove_prefix(2);
    auto slash = rest.find('/');
    auto authority = rest.substr(0, slash);
    if (!parseAuthority(authority, url)) return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  url.path = std::string(rest);
  return url;
}

std::string_view writtenAuthority(std::string_view text) {
  auto start = text.find("://");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start + 3);
  return text.substr(0, text.find_first_of("/?#"));
}

}  // namespace palvinor
