/*
 * Accepts only conversation deep links. The text must parse, use the deep-link scheme with an
 * authority written exactly as the conversation host, and have a first path segment of exactly 24
 * hexadecimal digits.
 */
#include "lib/deep_links.hpp"

#include <algorithm>
#include <cctype>

#include "lib/url.hpp"

namespace palvinor {
namespace {

constexpr std::size_t kConversationIdLength = 24;

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::string> conversationIdFromLink(std::string_view text) {
  auto url = parseUrl(text);
  if (!url || url->scheme != kDeepLinkScheme || !url->hasAuthority) return std::nullopt;
  if (writtenAuthority(text) != kConversationLinkHost) return std::nullopt;
  if (!url->path.starts_with('/')) return std::nullopt;
  std::string_view path(url->path);
  // The segment runs from after the leading slash to the next slash; for "/abc/x" it is "abc", and
  // for "/abc" it is the rest of the path.
  auto segment =
      path.substr(1, path.find('/', 1) == std::string_view::npos ? std::string_view::npos
                                                                 : path.find('/', 1) - 1);
  if (segment.size() != kConversationIdLength) return std::nullopt;
  if (!std::all_of(segment.begin(), segment.end(), isHexDigit)) return std::nullopt;
  return std::string(segment);
}

}  // namespace palvinor
