#pragma once

#include <chrono>
#include <string>

namespace palvinor::sandbox {

struct ProcessingState {
  std::string status;  // pending, extracting, chunking, embedding, completed, failed
  int progress = 0;    // 0–100
};

// Where a chat document's processing stands after the given time since its upload: a
// short queue, then extraction, chunking and embedding, two seconds each. A document
// that cannot be read fails when embedding would start.
ProcessingState processingAfter(std::chrono::milliseconds elapsed, bool unreadable);

}  // namespace palvinor::sandbox
