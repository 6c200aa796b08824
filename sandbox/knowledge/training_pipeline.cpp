#include "knowledge/training_pipeline.hpp"

#include <algorithm>

namespace palvinor::sandbox {

std::string trainingStatusAfter(std::chrono::milliseconds elapsed, TrainingOutcome outcome) {
  using std::chrono::milliseconds;
  if (outcome == TrainingOutcome::kNotTrained) return "NOT_TRAINED";
  if (elapsed < milliseconds(1500)) return "PENDING";
  if (elapsed < milliseconds(3000)) return "QUEUED";
  if (elapsed < kTrainingTime) return "PROCESSING";
  return outcome == TrainingOutcome::kFailed ? "FAILED" : "COMPLETED";
}

CrawlProgress crawlProgressAfter(std::chrono::milliseconds elapsed, int pages) {
  constexpr auto kWaitMs = 1000;
  const auto ms = elapsed.count();
  if (ms < kWaitMs) return {"PENDING", 0};
  const auto found = static_cast<int>((ms - kWaitMs) / 1000);
  if (found >= pages) return {"COMPLETED", pages};
  return {"PROCESSING", std::max(found, 0)};
}

}  // namespace palvinor::sandbox
