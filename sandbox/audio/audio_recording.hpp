#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace palvinor::sandbox {

// One recording given for transcription, as stored. Its status is not stored: it follows
// from these times and the clock (audioStatusAt), so a handler never waits.
struct AudioRecording {
  std::string id;
  std::string chatbotId;
  std::string fileName;
  std::string mimeType;
  std::int64_t fileSize = 0;  // as declared when the upload address was asked for
  std::string languageCode;
  std::string title;             // empty until the user gives one
  std::string rawTranscript;     // set when transcription starts, shown once it is done
  std::string editedTranscript;  // what the user confirmed
  std::string failure;           // why transcription fails, when it will
  std::optional<double> durationSeconds;
  std::string createdAt;
  std::int64_t createdMs = 0;
  // The upload address works until then, once; only the token's SHA-256 is kept.
  std::int64_t uploadDeadlineMs = 0;
  std::optional<std::string> uploadTokenHash;
  std::optional<std::int64_t> uploadedMs;
  std::optional<std::int64_t> startedMs;
  std::optional<std::int64_t> confirmedMs;
};

}  // namespace palvinor::sandbox
