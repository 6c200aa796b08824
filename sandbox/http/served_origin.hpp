#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// The address the sandbox serves on, for the links its answers carry (shared
// conversations, uploaded pictures). Set once the port is bound; built from
// the sandbox's own configuration, never from a request's Host header.
class ServedOrigin {
 public:
  void setPort(int port) { port_.store(port); }
  // "http://127.0.0.1:<port>" followed by `path` (which starts with "/").
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_.load()) + std::string(path);
  }

 private:
  std::atomic<int> port_{5000};
};

}  // namespace palvinor::sandbox
