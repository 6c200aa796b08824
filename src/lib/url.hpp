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

}  // namespace palvinor
