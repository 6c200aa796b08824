/*
 * Vets an update URL before any request. The URL must parse with a non-empty host and must contain
 * no backslash, and its written authority must contain no '@'. After that, https always passes,
 * and http passes only for loopback hosts when the caller allows it.
 */
#include "lib/updates/package_address.hpp"

#include <string>

#include "lib/url.hpp"

namespace palvinor {
namespace {

bool isLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The text between "//" and the path, as written.
std::string_view authorityOf(std::string_view url) {
  auto start = url.find("//");
  if (start == std::string_view::npos) return {};
  auto rest = url.substr(start + 2);
  return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace

Status checkUpdateAddress(std::string_view url, bool allowLoopbackHttp) {
  const std::string shown = "\"" + std::string(url) + "\"";
  auto parsed = parseUrl(url);
  if (!parsed || !parsed->hasAuthority || parsed->host.empty() ||
      url.find('\\') != std::string_view::npos ||
      authorityOf(url).find('@') != std::string_view::npos) {
    return Status::failure(shown + " is not a plain https address");
  }
  if (parsed->scheme == "https") return Status::success();
  // The loopback host must match one of the three spellings exactly.
  if (parsed->scheme == "http" && allowLoopbackHttp && isLoopbackHost(parsed->host)) {
    return Status::success();
  }
  return Status::failure(shown + " is not https");
}

}  // namespace palvinor
