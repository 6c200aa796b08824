#include "lib/navigation_guard.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

TEST(NavigationGuard, AdmitsOnlyTheAppOrigin) {
  const AppOriginForms linux = linuxAppOriginForms();
  const AppOriginForms windows{"app", "app.localhost"};
  struct Case {
    const char* url;
    bool linuxAllowed;
    bool windowsAllowed;
  };
  // The scheme is compared case-insensitively and the host exactly; path, query and fragment are
  // ignored. A port, user info, an extra host suffix or a missing authority rejects the URL.
  const Case cases[] = {
      {"app://localhost/index.html", true, true},
      {"app://localhost/assets/x.js?v=1#top", true, true},
      {"APP://localhost/index.html", true, true},
      {"app://localhost", true, true},
      {"app://localhost?x#y", true, true},
      // Another host, a port or user info makes another origin of the scheme.
      {"app://other-host/index.html", false, false},
      {"app://other-host:8080/anything", false, false},
      {"app://localhost:8080/index.html", false, false},
      {"app://LOCALHOST/index.html", false, false},
      {"app://evil@localhost/index.html", false, false},
      {"app://localhost.evil.example/", false, false},
      {"app:///index.html", false, false},
      {"app:localhost/index.html", false, false},
      {"http://app.localhost/index.html", false, true},
      {"https://app.localhost:4443/x", false, true},
      {"http://app.localhost.evil.example/", false, false},
      {"https://evil.example/", false, false},
      {"http://localhost/", false, false},
      {"about:blank", false, false},
      {"data:text/html,<script>1</script>", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"", false, false},
      {"app", false, false},
  };
  // The failure message names the URL so that a failing case can be found in the table.
  for (const auto& c : cases) {
    EXPECT_EQ(isNavigationAllowed(linux, c.url), c.linuxAllowed) << c.url;
    EXPECT_EQ(isNavigationAllowed(windows, c.url), c.windowsAllowed) << c.url;
  }
}

}  // namespace
}  // namespace palvinor
