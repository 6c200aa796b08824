#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palvinor::sandbox {

// The largest recording the sandbox takes, the same as a knowledge file: about ten minutes
// of CD-quality WAV, twenty-five of 128 kbit/s MP3.
inline constexpr std::int64_t kMaxAudioBytes = 25 * 1024 * 1024;
inline constexpr std::size_t kMaxAudioFilesPerRequest = 10;
inline constexpr std::size_t kMaxAudioFileNameLength = 255;

// Whether a declared content type is one of an audio recording: any audio/ type, and the
// container types browsers give .webm and .ogg files.
bool isAudioMimeType(std::string_view mimeType);

// WAV under any of the names browsers and tools give it.
bool isWaveMimeType(std::string_view mimeType);

struct AudioLanguage {
  std::string code;
  std::string name;
};

// The languages transcription understands, English (US) first.
const std::vector<AudioLanguage>& audioLanguages();
bool isAudioLanguage(std::string_view code);

// What the stand-in transcriber "hears": one of a few fixed transcripts, always the same
// one for the same file name, paragraphs apart by blank lines.
std::string cannedTranscript(std::string_view fileName);

}  // namespace palvinor::sandbox
