#pragma once

#include <cstdint>
#include <mutex>

namespace palvinor {

// Orders the changes of the stored session. Signing in and signing out start
// a new generation; a refresh remembers the generation of the token it read
// and may write its outcome only while that generation is still current. So a
// refresh that was under way when the user signed out (or signed in afresh)
// cannot bring the old session back or delete the new one. The refresh lock
// alone cannot give this: sign-out and sign-in do not wait for it.
class SessionGeneration {
 public:
  using Number = std::uint64_t;

  // Runs `work` with the current generation; no change of session can happen
  // until it returns.
  template <typename Work>
  auto withCurrent(Work&& work) {
    std::lock_guard lock(mutex_);
    return work(current_);
  }

  // Runs `change` as the first act of a new generation.
  template <typename Change>
  auto advance(Change&& change) {
    std::lock_guard lock(mutex_);
    ++current_;
    return change();
  }

 private:
  std::mutex mutex_;
  Number current_ = 0;
};

}  // namespace palvinor
