#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "audio/audio_recording.hpp"

namespace palvinor::sandbox {

// How long each step the backend runs takes.
inline constexpr std::chrono::milliseconds kTranscriptionTime{4000};
inline constexpr std::chrono::milliseconds kTranscriptTrainingTime{4000};
// An upload address works this long after it was handed out.
inline constexpr std::chrono::minutes kUploadWindow{15};
// A recording whose transcription was not started by then was abandoned (the app closed
// mid-upload) and reads FAILED, so no list keeps polling for it.
inline constexpr std::chrono::minutes kStartWindow{30};

inline constexpr const char* kAbandonedUpload = "The upload did not complete";

// UPLOADING until the start call, TRANSCRIBING for kTranscriptionTime, then REVIEW (or
// FAILED when the recording cannot be transcribed), TRAINING for kTranscriptTrainingTime
// after the confirmation, then TRAINED.
std::string audioStatusAt(const AudioRecording& recording, std::int64_t nowMs);

// Why a FAILED recording failed; empty for any other status.
std::string audioFailureAt(const AudioRecording& recording, std::int64_t nowMs);

}  // namespace palvinor::sandbox
