#include "lib/resume_detector.hpp"

namespace palvinor {

bool ResumeDetector::sample(Duration monotonic, Duration boottime) {
  // The gap between the clocks only grows, by the time spent asleep.
  const Duration gap = boottime - monotonic;
  const bool resumed = lastGap_ && gap - *lastGap_ >= threshold_;
  lastGap_ = gap;
  return resumed;
}

}  // namespace palvinor
