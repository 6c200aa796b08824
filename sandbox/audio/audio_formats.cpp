/*
 * Classifies declared content types as audio or as WAV, ignoring letter case, and holds the fixed
 * list of transcription languages. It also picks a canned transcript for a recording by hashing
 * its file name. The language list is built once and shared by reference; isAudioLanguage searches
 * that same list.
 */
#include "audio/audio_formats.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

namespace palvinor::sandbox {
namespace {

// Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative values.
std::string lowerCaseType(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return out;
}

// Topics of their own, so a confirmed demo upload does not outrank the passages other
// demo questions are meant to find.
constexpr std::array<const char*, 3> kTranscripts = {
    "Welcome to the Acme team briefing on gift cards. Gift cards come in values from ten to "
    "two hundred pounds and never lose their value.\n\n"
    "A customer can check a gift card balance on the account page or at any till by scanning "
    "the card.\n\n"
    "Lost gift cards can be replaced once the original receipt number is given to the team.",
    "This is a short guide to caring for Acme Pulse speaker batteries. Charge the speaker fully "
    "before its first use and keep it between twenty and eighty percent when it is stored.\n\n"
    "A speaker left in a hot car can lose battery capacity, so keep it in the shade in "
    "summer.\n\n"
    "When the battery light blinks red three times, the speaker needs a firmware update from "
    "the Acme app.",
    "Notes from the call about parcel lockers. Customers can choose a parcel locker at checkout "
    "and collect their parcel with the six digit locker code from the text message.\n\n"
    "A parcel waits in the locker for five days before it goes back to the depot.\n\n"
    "Bulky items such as the Acme Soundbar cannot be sent to a parcel locker.",
};

}  // namespace

bool isAudioMimeType(std::string_view mimeType) {
  const auto type = lowerCaseType(mimeType);
  // A bare "audio/" is refused because the check needs at least one character after the slash.
  // Only the prefix is tested, so "Audio/WebM;codecs=opus" lowercases and passes.
  if (type.starts_with("audio/") && type.size() > 6) return true;
  return type == "video/webm" || type == "video/ogg" || type == "application/ogg";
}

bool isWaveMimeType(std::string_view mimeType) {
  const auto type = lowerCaseType(mimeType);
  return type == "audio/wav" || type == "audio/x-wav" || type == "audio/wave" ||
         type == "audio/vnd.wave";
}

const std::vector<AudioLanguage>& audioLanguages() {
  // This function-local static is built on the first call, and that initialisation is thread-safe.
  // Later calls return the same vector.
  static const std::vector<AudioLanguage> languages = {
      {"en-US", "English (US)"},
      {"en-GB", "English (UK)"},
      {"es-ES", "Spanish"},
      {"fr-FR", "French"},
      {"de-DE", "German"},
      {"it-IT", "Italian"},
      {"pt-BR", "Portuguese (Brazil)"},
      {"nl-NL", "Dutch"},
      {"hi-IN", "Hindi"},
      {"ja-JP", "Japanese"},
  };
  return languages;
}

bool isAudioLanguage(std::string_view code) {
  // The match is exact and case-sensitive, so "en-us" is not a transcription language.
  return std::ranges::any_of(audioLanguages(),
                             [&](const AudioLanguage& language) { return language.code == code; });
}

std::string cannedTranscript(std::string_view fileName) {
  // The hash modulo 3 picks index 0, 1 or 2. Within one process the same name always gives the
  // same transcript.
  return kTranscripts[std::hash<std::string_view>{}(fileName) % kTranscripts.size()];
}

}  // namespace palvinor::sandbox
