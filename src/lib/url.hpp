#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor {

// The parts of an absolute URL as the gates need them. The scheme is lower
// case; everything else is kept as written (no percent-decoding).
struct ParsedUrl {
  std::string scheme;
  bool hasAuthority = false;  // "//" followed the scheme
  std::string host;           // lower case
  std::optional<int> port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// nullopt when the text is not an absolute URL: no valid scheme, spaces or
// control characters, a bad port, or an unbalanced IPv6 literal.
std::optional<ParsedUrl> parseUrl(std::string_view text);

// The authority exactly as written (user info, case and all), for the gates
// that must match a custom scheme's host byte for byte where parseUrl folds
// it: browsers keep a non-special scheme's host as written. Empty without one.
std::string_view writtenAuthority(std::string_view text);

}  // namespace palvinor
