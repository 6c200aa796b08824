#include "voiceline/voice_previews.hpp"

#include <cstdint>

#include "core/child_process.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kSampleSentence =
    "Thanks for calling. I can answer questions, take messages and book appointments.";

void putLength(std::string& bytes, std::size_t at, std::size_t length) {
  const auto value = static_cast<std::uint32_t>(length);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t readLength(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

SpeechProgram espeakProgram() {
  return [](const std::vector<std::string>& argv) -> std::optional<std::string> {
    auto result = runProgram(argv, "", ProgramLimits{.maxOutputBytes = 8 * 1024 * 1024});
    if (!result.started || result.timedOut || result.outputCut || result.exitCode != 0) {
      return std::nullopt;
    }
    return std::move(result.output);
  };
}

std::vector<std::string> previewArguments(const LineVoice& voice) {
  return {"espeak-ng", "--stdout", "-v", std::string(voice.espeakVoice), "-p",
          std::to_string(voice.pitch), "-s", std::to_string(voice.wordsPerMinute),
          // Ends the options: the sentence is never read as one.
          "--", kSampleSentence};
}

std::string withWaveLengths(std::string wave) {
  if (wave.size() < 12 || wave.compare(0, 4, "RIFF") != 0 || wave.compare(8, 4, "WAVE") != 0) {
    return wave;
  }
  putLength(wave, 4, wave.size() - 8);
  // Walk the chunks to "data", which runs to the end of what was written.
  std::size_t at = 12;
  while (at + 8 <= wave.size()) {
    if (wave.compare(at, 4, "data") == 0) {
      putLength(wave, at + 4, wave.size() - at - 8);
      break;
    }
    const std::size_t length = readLength(wave, at + 4);
    at += 8 + length + (length % 2);
  }
  return wave;
}

std::optional<std::string> VoicePreviews::sample(const LineVoice& voice) {
  {
    std::lock_guard lock(mutex_);
    if (const auto cached = cache_.find(voice.name); cached != cache_.end()) return cached->second;
  }
  // Made outside the lock: two first requests for one voice may both run the program,
  // which costs a second but never holds other voices up.
  auto wave = speak_(previewArguments(voice));
  if (!wave || wave->empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  return cache_.emplace(std::string(voice.name), withWaveLengths(std::move(*wave))).first->second;
}

}  // namespace palvinor::sandbox
