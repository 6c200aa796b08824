#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "core/clock.hpp"

namespace palvinor::sandbox {

// Sliding-window counts of visitor messages, per bot and visitor, in memory: a restart
// forgives everyone, as a deploy of the real service would not, which is fine here.
class RateLimiter {
 public:
  // Counts one message of `visitor` when fewer than `limit` were counted within `window`
  // before `now`; false (nothing counted) otherwise.
  bool tryCount(const std::string& chatbotId, const std::string& visitor, int limit,
                std::chrono::minutes window, TimePoint now);

 private:
  std::mutex mutex_;
  std::map<std::string, std::deque<TimePoint>> sent_;
};

}  // namespace palvinor::sandbox
