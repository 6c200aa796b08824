/*
 * Derives a recording's status and failure text only from its stored timestamps and the given
 * time, so nothing has to advance it; audioFailureAt reuses audioStatusAt and the same abandonment
 * test.
 */
#include "audio/audio_timeline.hpp"

namespace palvinor::sandbox {
namespace {

// True when transcription never started and kStartWindow has passed since creation; a recording
// created at 0 ms turns abandoned at 1,800,000 ms.
bool abandoned(const AudioRecording& recording, std::int64_t nowMs) {
  return !recording.startedMs &&
         nowMs >= recording.createdMs +
                      std::chrono::duration_cast<std::chrono::milliseconds>(kStartWindow).count();
}

}  // namespace

std::string audioStatusAt(const AudioRecording& recording, std::int64_t nowMs) {
  // Confirmation is checked first, so a confirmed recording never reads REVIEW or FAILED again.
  if (recording.confirmedMs) {
    return nowMs < *recording.confirmedMs + kTranscriptTrainingTime.count() ? "TRAINING"
                                                                            : "TRAINED";
  }
  if (recording.startedMs) {
    if (nowMs < *recording.startedMs + kTranscriptionTime.count()) return "TRANSCRIBING";
    return recording.failure.empty() ? "REVIEW" : "FAILED";
  }
  return abandoned(recording, nowMs) ? "FAILED" : "UPLOADING";
}

std::string audioFailureAt(const AudioRecording& recording, std::int64_t nowMs) {
  if (audioStatusAt(recording, nowMs) != "FAILED") return "";
  return abandoned(recording, nowMs) ? kAbandonedUpload : recording.failure;
}

}  // namespace palvinor::sandbox
