#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace palvinor::sandbox {

using TimePoint = std::chrono::system_clock::time_point;

// Injected everywhere time matters so tests can move it forward instead of sleeping.
using Clock = std::function<TimePoint()>;

inline Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

inline std::int64_t toUnixSeconds(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace palvinor::sandbox
