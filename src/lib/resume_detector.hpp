#pragma once

#include <chrono>
#include <optional>

namespace palvinor {

// Tells, from two clocks sampled now and then, that the machine slept in
// between: the monotonic clock stops while the machine is suspended and the
// boot-time clock does not. Works without logind or a system bus (headless,
// containers), and a changed wall clock does not fool it.
class ResumeDetector {
 public:
  using Duration = std::chrono::nanoseconds;

  explicit ResumeDetector(Duration threshold = std::chrono::seconds(5)) : threshold_(threshold) {}

  // True when, since the previous sample, the boot-time clock ran ahead of the
  // monotonic one by at least the threshold. The first sample only sets the
  // baseline.
  bool sample(Duration monotonic, Duration boottime);

 private:
  Duration threshold_;
  std::optional<Duration> lastGap_;
};

}  // namespace palvinor
