/*
 * Runs arbitrary URLs through deep-link parsing: any conversation id it returns must be 24 hex
 * digits written right after "://conversation/", and the link's scheme, ignoring case, must be
 * palvinor.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "lib/deep_links.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  auto id = palvinor::conversationIdFromLink(url);
  if (!id) return 0;
  FUZZ_CHECK(id->size() == 24);
  FUZZ_CHECK(
      std::all_of(id->begin(), id->end(), [](unsigned char c) { return std::isxdigit(c) != 0; }));
  // The identifier is the first path segment, as written.
  FUZZ_CHECK(url.find("://conversation/" + *id) != std::string::npos);
  // Text before the first ':' is taken as the scheme; lowercasing lets a mixed-case scheme match.
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  FUZZ_CHECK(scheme == "palvinor");
  return 0;
}
