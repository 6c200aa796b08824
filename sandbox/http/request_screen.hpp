#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

struct Refusal {
  int status;
  std::string message;
};

// True when `host` (a Host header) names the sandbox itself: 127.0.0.1 or localhost
// with the port it listens on. A page that rebinds its own domain to 127.0.0.1 still
// sends its domain here, so it is told apart from the app, the UI and the tests.
bool isOwnHost(std::string_view host, int port);

// Refuses a request whose Host is missing, repeated or foreign (421).
std::optional<Refusal> screenHost(const httplib::Request& request);

// Refuses (400) a request whose method, path, query or form values, header names or
// values, or multipart names, file names and text fields are not UTF-8 or carry control
// characters (a tab is allowed in header values, a text field may hold any UTF-8).
// Nothing past this point has to expect such bytes where it would echo them.
std::optional<Refusal> screenText(const httplib::Request& request);

}  // namespace palvinor::sandbox
