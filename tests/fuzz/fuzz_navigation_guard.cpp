/*
 * Runs arbitrary URLs through the navigation guard with the Linux origin forms and a Windows pair
 * of "app" and "app.localhost". Linux may allow only app-scheme URLs, which Windows must allow
 * too; anything only Windows allows is http or https on app.localhost.
 */
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "lib/navigation_guard.hpp"
#include "lib/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  const palvinor::AppOriginForms linuxForms = palvinor::linuxAppOriginForms();
  const palvinor::AppOriginForms windows{"app", "app.localhost"};
  const bool linuxAllowed = palvinor::isNavigationAllowed(linuxForms, url);
  const bool windowsAllowed = palvinor::isNavigationAllowed(windows, url);
  auto parsed = palvinor::parseUrl(url);
  if (linuxAllowed) {
    FUZZ_CHECK(parsed && parsed->scheme == "app");
    FUZZ_CHECK(windowsAllowed);
  }
  if (windowsAllowed && !linuxAllowed) {
    FUZZ_CHECK(parsed && (parsed->scheme == "http" || parsed->scheme == "https"));
    FUZZ_CHECK(parsed->host == "app.localhost");
  }
  return 0;
}
