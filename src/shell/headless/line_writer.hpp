#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>

namespace palvinor {

// Writes one JSON object per line, flushed each time, from any thread.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}
  // Keys keep the order written ({"id":…,"ok":…}), which reads better in logs.
  void write(const nlohmann::ordered_json& line) {
    auto text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    out_ << text << '\n';
    out_.flush();
  }

  static nlohmann::ordered_json ordered(const nlohmann::json& value) {
    return nlohmann::ordered_json::parse(value.dump());
  }

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

}  // namespace palvinor
