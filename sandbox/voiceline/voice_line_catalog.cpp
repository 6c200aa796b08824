/*
 * Holds the fixed catalogs of voice tiers, line voices and pool numbers, plus linear lookups over
 * them. Each catalog is built once as a function-local static and returned by reference. The find
 * functions return a pointer into those static tables, which stays valid for the program's life,
 * or null when nothing matches. searchPool copies the matching pool entries out in pool order and
 * skips numbers already taken.
 */
#include "voiceline/voice_line_catalog.hpp"

#include <algorithm>

namespace palvinor::sandbox {

const std::vector<VoiceTier>& voiceTiers() {
  static const std::vector<VoiceTier> tiers = {
      {"starter", "Starter", "$49.00 / month", 200},
      {"growth", "Growth", "$149.00 / month", 750},
      {"business", "Scale", "$349.00 / month", 2000},
  };
  return tiers;
}

// Ids are compared exactly and case-sensitively, so "Growth" finds nothing; the caller turns null
// into its own error.
const VoiceTier* findVoiceTier(std::string_view id) {
  for (const auto& tier : voiceTiers()) {
    if (tier.id == id) return &tier;
  }
  return nullptr;
}

const std::vector<LineVoice>& lineVoices() {
  static const std::vector<LineVoice> voices = {
      {"marin", "en-us+f3", 55, 165},   {"cedar", "en-us+m3", 40, 160},
      {"alloy", "en-us", 50, 170},      {"ash", "en-gb+m1", 35, 165},
      {"ballad", "en-gb+f2", 60, 150},  {"coral", "en-us+f4", 70, 175},
      {"echo", "en-us+m7", 25, 160},    {"sage", "en-gb-scotland", 45, 155},
      {"shimmer", "en-us+f5", 80, 180}, {"verse", "en-029+m2", 50, 165},
  };
  return voices;
}

const LineVoice* findLineVoice(std::string_view name) {
  for (const auto& voice : lineVoices()) {
    if (voice.name == name) return &voice;
  }
  return nullptr;
}

const std::vector<PoolNumber>& numberPool() {
  // 555-01xx numbers are set aside for fiction, so none of these rings anyone.
  static const std::vector<PoolNumber> pool = {
      {"+14155550101", "San Francisco", "CA"}, {"+14155550102", "San Francisco", "CA"},
      {"+14155550103", "San Francisco", "CA"}, {"+14155550104", "San Francisco", "CA"},
      {"+14155550105", "Daly City", "CA"},     {"+16285550111", "San Francisco", "CA"},
      {"+12125550121", "New York", "NY"},      {"+12125550122", "New York", "NY"},
      {"+12125550123", "New York", "NY"},      {"+13125550131", "Chicago", "IL"},
      {"+13125550132", "Chicago", "IL"},       {"+15125550141", "Austin", "TX"},
      {"+15125550142", "Austin", "TX"},        {"+12065550151", "Seattle", "WA"},
      {"+16175550161", "Boston", "MA"},        {"+16175550162", "Cambridge", "MA"},
  };
  return pool;
}

const PoolNumber* findPoolNumber(std::string_view e164) {
  for (const auto& number : numberPool()) {
    if (number.e164 == e164) return &number;
  }
  return nullptr;
}

std::vector<PoolNumber> searchPool(std::string_view areaCode, const std::vector<std::string>& taken,
                                   std::size_t limit) {
  std::vector<PoolNumber> found;
  for (const auto& number : numberPool()) {
    // The limit is checked before each number, so a limit of 0 returns an empty list, and the loop
    // stops as soon as the list is full.
    if (found.size() >= limit) break;
    // "+1" and then the area code.
    if (!number.e164.substr(2).starts_with(areaCode)) continue;
    // Example: with areaCode "41" and "+14155550101" taken, the result is the four other 415
    // numbers. An empty code matches every number, since every string starts with "".
    if (std::find(taken.begin(), taken.end(), number.e164) != taken.end()) continue;
    found.push_back(number);
  }
  return found;
}

bool isAddressMode(std::string_view mode) {
  return mode == "none" || mode == "optional" || mode == "required";
}

}  // namespace palvinor::sandbox
