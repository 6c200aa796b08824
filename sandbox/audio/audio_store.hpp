#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_recording.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Recordings and their transcripts. Every change is one conditional UPDATE, so two
// requests racing for the same step cannot both take it.
class AudioStore {
 public:
  explicit AudioStore(Database& db);

  // Inserts a recording as it is (new uploads and the demo seed); a second run of the
  // seed changes nothing.
  void insert(const AudioRecording& recording, const std::string& bytes = "");
  std::optional<AudioRecording> find(const std::string& id);
  // Newest first.
  std::vector<AudioRecording> list(const std::string& chatbotId);

  // Keeps the bytes and spends the upload token, when it is still the one with this
  // hash and before the deadline; false otherwise (spent meanwhile, or expired).
  bool storeUpload(const std::string& id, const std::string& tokenHash, const std::string& bytes,
                   std::optional<double> durationSeconds, std::int64_t nowMs);
  // Starts transcription of uploaded bytes once; false when none arrived or it started.
  bool start(const std::string& id, const std::string& rawTranscript, const std::string& failure,
             std::int64_t nowMs);
  // Takes the user's transcript and title once; false when already confirmed.
  bool confirm(const std::string& id, const std::string& editedTranscript, const std::string& title,
               std::int64_t nowMs);
  bool remove(const std::string& id);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
