/*
 * Keeps, for each bot and visitor, the times of recently counted messages, and admits a new one
 * only while the window holds fewer than the limit.
 */
#include "deploy/rate_limiter.hpp"

namespace palvinor::sandbox {

bool RateLimiter::tryCount(const std::string& chatbotId, const std::string& visitor, int limit,
                           std::chrono::minutes window, TimePoint now) {
  const std::lock_guard lock(mutex_);
  // The '\n' keeps the bot and visitor parts of the key apart.
  auto& times = sent_[chatbotId + '\n' + visitor];
  while (!times.empty() && times.front() <= now - window) times.pop_front();
  if (static_cast<int>(times.size()) >= limit) return false;
  times.push_back(now);
  return true;
}

}  // namespace palvinor::sandbox
