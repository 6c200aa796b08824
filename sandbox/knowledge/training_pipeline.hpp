#pragma once

#include <chrono>
#include <string>

namespace palvinor::sandbox {

// How a stored document's training ends once the pipeline has run.
enum class TrainingOutcome { kTrained, kFailed, kNotTrained };

// From upload to the last state: a short wait, the queue, then processing.
inline constexpr std::chrono::milliseconds kTrainingTime{6000};

// The document's status after `elapsed` since its upload: PENDING, QUEUED, PROCESSING,
// then COMPLETED or FAILED; NOT_TRAINED stays so. Computed when read, so a handler never
// waits and a test moves the clock instead of sleeping.
std::string trainingStatusAfter(std::chrono::milliseconds elapsed, TrainingOutcome outcome);

// A crawl job's status and pages found after `elapsed`: PENDING, then PROCESSING while
// a page a second is found, then COMPLETED with all of `pages`.
struct CrawlProgress {
  std::string status;
  int urlsCrawled = 0;
};
CrawlProgress crawlProgressAfter(std::chrono::milliseconds elapsed, int pages);
// When the page at `index` (0 first) counts as found.
std::chrono::milliseconds crawlPageFoundAfter(int index);

}  // namespace palvinor::sandbox
