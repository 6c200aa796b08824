/*
 * Derives a document's training status and a crawl's progress from nothing but the time elapsed
 * since they started, so the same clock value always gives the same answer.
 */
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

namespace {
constexpr std::chrono::milliseconds kCrawlWait{1000};
constexpr std::chrono::milliseconds kCrawlPageTime{1000};
}  // namespace

CrawlProgress crawlProgressAfter(std::chrono::milliseconds elapsed, int pages) {
  if (elapsed < kCrawlWait) return {"PENDING", 0};
  // Example: at 3500 ms, (3500 − 1000) / 1000 truncates to 2; with 6 pages the job is PROCESSING
  // with 2 found.
  const auto found = static_cast<int>((elapsed - kCrawlWait) / kCrawlPageTime);
  // With `pages` 0 the job reports COMPLETED with 0 pages as soon as the first second has passed.
  if (found >= pages) return {"COMPLETED", pages};
  return {"PROCESSING", std::max(found, 0)};
}

std::chrono::milliseconds crawlPageFoundAfter(int index) {
  // Page 0 counts at 2000 ms, the moment crawlProgressAfter first reports one page found.
  return kCrawlWait + kCrawlPageTime * (index + 1);
}

}  // namespace palvinor::sandbox
