/*
 * Maps the time since a chat document's upload to a status and progress value: four two-second
 * stages, with progress interpolated within the current one, then completed at 100, or failed at
 * 65 for an unreadable document once 6000 ms have passed.
 */
#include "chatdocs/processing.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace palvinor::sandbox {

ProcessingState processingAfter(std::chrono::milliseconds elapsed, bool unreadable) {
  struct Stage {
    const char* status;
    int from;  // progress at the start of the stage
    int to;
  };
  constexpr std::array<Stage, 4> stages{{
      {"pending", 0, 5},
      {"extracting", 5, 35},
      {"chunking", 35, 65},
      {"embedding", 65, 99},
  }};
  constexpr std::int64_t stageMs = 2000;
  const auto ms = std::max<std::int64_t>(0, elapsed.count());
  const auto index = static_cast<std::size_t>(ms / stageMs);
  if (unreadable && index >= 3) return {"failed", stages[2].to};
  if (index >= stages.size()) return {"completed", 100};
  const auto& stage = stages[index];
  // E.g. 5300 ms gives index 2 (chunking) and within = 1300 * 30 / 2000 = 19, so progress is 54;
  // integer division rounds down.
  const auto within = static_cast<int>((ms % stageMs) * (stage.to - stage.from) / stageMs);
  return {stage.status, stage.from + within};
}

}  // namespace palvinor::sandbox
