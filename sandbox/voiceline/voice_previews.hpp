#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voiceline/voice_line_catalog.hpp"

namespace palvinor::sandbox {

// Runs a program with an argument vector and answers what it wrote, nothing on failure.
using SpeechProgram = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

// espeak-ng through runProgram: no shell, a time and size limit.
SpeechProgram espeakProgram();

// The espeak-ng arguments that speak the fixed sample sentence in `voice`; nothing the
// caller sent reaches them but the voice, and that only after it was found in the list.
std::vector<std::string> previewArguments(const LineVoice& voice);

// espeak-ng writing to a pipe cannot go back to fill in the RIFF and data chunk lengths,
// so it leaves placeholders some players refuse; these are set from the bytes there are.
std::string withWaveLengths(std::string wave);

// A short spoken sample per voice, made once and kept for the life of the sandbox.
class VoicePreviews {
 public:
  explicit VoicePreviews(SpeechProgram speak = espeakProgram()) : speak_(std::move(speak)) {}

  // The WAV bytes of `voice`'s sample; nothing when the program could not make them.
  std::optional<std::string> sample(const LineVoice& voice);

 private:
  SpeechProgram speak_;
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> cache_;
};

}  // namespace palvinor::sandbox
