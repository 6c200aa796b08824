#include "http/request_screen.hpp"

#include <algorithm>
#include <cctype>

#include "http/untrusted_text.hpp"

namespace palvinor::sandbox {
namespace {

bool isControl(unsigned char c, bool allowTab) {
  if (allowTab && c == '\t') return false;
  // Control means below 0x20 or DEL; bytes from 0x80 upward pass here and are judged by the UTF-8
  // check instead.
  return c < 0x20 || c == 0x7F;
}

bool isCleanText(std::string_view text, bool allowTab = false) {
  return isValidUtf8(text) && std::none_of(text.begin(), text.end(), [allowTab](char c) {
           return isControl(static_cast<unsigned char>(c), allowTab);
         });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

Refusal notText() {
  return {400,
          "The request line, headers and form fields must be UTF-8 text without control "
          "characters"};
}

}  // namespace

bool isOwnHost(std::string_view host, int port) {
  if (port <= 0) return false;
  // The last colon splits off the port. "localhost:8080" on port 8080 passes, a bare "localhost"
  // passes only on port 80, and "example.test:8080" fails on its name.
  const auto colon = host.rfind(':');
  std::string_view name = host;
  if (colon != std::string_view::npos) {
    if (host.substr(colon + 1) != std::to_string(port)) return false;
    name = host.substr(0, colon);
  } else if (port != 80) {
    return false;
  }
  // Only the address the sandbox binds; [::1] never reaches it.
  return name == "127.0.0.1" || equalsIgnoringCase(name, "localhost");
}

std::optional<Refusal> screenHost(const httplib::Request& request) {
  const auto count = request.get_header_value_count("Host");
  if (count == 0) return Refusal{400, "Missing Host header"};
  if (count > 1) return Refusal{400, "More than one Host header"};
  // A port of zero or less never matches, so such a request is refused with 421.
  if (!isOwnHost(request.get_header_value("Host"), request.local_port)) {
    return Refusal{421, "This server only answers requests for its own address"};
  }
  return std::nullopt;
}

std::optional<Refusal> screenText(const httplib::Request& request) {
  if (!isCleanText(request.method) || !isCleanText(request.path)) return notText();
  for (const auto& [key, value] : request.params) {
    if (!isCleanText(key) || !isCleanText(value)) return notText();
  }
  for (const auto& [name, value] : request.headers) {
    if (!isCleanText(name) || !isCleanText(value, true)) return notText();
  }
  for (const auto& [key, part] : request.files) {
    if (!isCleanText(key) || !isCleanText(part.name) || !isCleanText(part.filename) ||
        !isCleanText(part.content_type)) {
      return notText();
    }
    // A part without a filename is a text field: it must be UTF-8 but may contain control
    // characters. A file part's bytes are not checked.
    if (part.filename.empty() && !isValidUtf8(part.content)) return notText();
  }
  return std::nullopt;
}

}  // namespace palvinor::sandbox
