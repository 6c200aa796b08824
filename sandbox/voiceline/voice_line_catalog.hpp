#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// What a voice line can be bought as. Prices are the page's texts; the app shows its own.
struct VoiceTier {
  std::string_view id;
  std::string_view name;
  std::string_view priceText;
  int includedMinutes;
};

const std::vector<VoiceTier>& voiceTiers();
const VoiceTier* findVoiceTier(std::string_view id);

// A voice the line can speak with, and how espeak-ng plays it for the preview: each its
// own espeak voice, pitch and speed, so the ten sound different.
struct LineVoice {
  std::string_view name;
  std::string_view espeakVoice;
  int pitch;
  int wordsPerMinute;
};

const std::vector<LineVoice>& lineVoices();
const LineVoice* findLineVoice(std::string_view name);

inline constexpr std::string_view kDefaultVoice = "alloy";

// A number the telephony stand-in can hand out.
struct PoolNumber {
  std::string_view e164;
  std::string_view locality;
  std::string_view region;
};

// The whole pool, in a fixed order (several area codes, 415 among them).
const std::vector<PoolNumber>& numberPool();
const PoolNumber* findPoolNumber(std::string_view e164);

// The pool's numbers whose area code starts with `areaCode` (every one for an empty code)
// that `taken` does not hold, at most `limit`, in pool order.
std::vector<PoolNumber> searchPool(std::string_view areaCode, const std::vector<std::string>& taken,
                                   std::size_t limit);

// "none", "optional" or "required".
bool isAddressMode(std::string_view mode);

}  // namespace palvinor::sandbox
