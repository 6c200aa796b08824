#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "seed/seed.hpp"

namespace palvinor::sandbox {

// Keeps the stable ids of different record kinds apart (see stableId).
namespace seed_area {
inline constexpr std::uint8_t kUsers = 0x01;
inline constexpr std::uint8_t kKnowledge = 0x10;
inline constexpr std::uint8_t kConversations = 0x11;
inline constexpr std::uint8_t kConversationMessages = 0x12;
inline constexpr std::uint8_t kConversationFolders = 0x13;
// The large account (--seed large).
inline constexpr std::uint8_t kLargeAccount = 0x20;
inline constexpr std::uint8_t kLargeConversations = 0x21;
inline constexpr std::uint8_t kLargeMessages = 0x22;
inline constexpr std::uint8_t kLargeLeads = 0x23;
inline constexpr std::uint8_t kLargeDocuments = 0x24;
inline constexpr std::uint8_t kLargeCalls = 0x25;
inline constexpr std::uint8_t kLeads = 0x41;
inline constexpr std::uint8_t kHandoffs = 0x42;
inline constexpr std::uint8_t kVisitorChats = 0x43;
inline constexpr std::uint8_t kVisitorMessages = 0x44;
inline constexpr std::uint8_t kGapChats = 0x45;
inline constexpr std::uint8_t kGapMessages = 0x46;
inline constexpr std::uint8_t kActivityChats = 0x47;
inline constexpr std::uint8_t kActivityMessages = 0x48;
inline constexpr std::uint8_t kVoiceLines = 0x71;
inline constexpr std::uint8_t kVoiceCalls = 0x73;
inline constexpr std::uint8_t kAppointments = 0x74;
inline constexpr std::uint8_t kBilling = 0xb1;

// Two kinds sharing an area would share ids, and a row of one could stand in for, or be
// purged with, a row of the other: every area is listed here once.
inline constexpr std::uint8_t kAll[] = {kUsers,
                                        kKnowledge,
                                        kConversations,
                                        kConversationMessages,
                                        kConversationFolders,
                                        kLargeAccount,
                                        kLargeConversations,
                                        kLargeMessages,
                                        kLargeLeads,
                                        kLargeDocuments,
                                        kLargeCalls,
                                        kLeads,
                                        kHandoffs,
                                        kVisitorChats,
                                        kVisitorMessages,
                                        kGapChats,
                                        kGapMessages,
                                        kActivityChats,
                                        kActivityMessages,
                                        kVoiceLines,
                                        kVoiceCalls,
                                        kAppointments,
                                        kBilling};
constexpr bool allDistinct() {
  for (std::size_t i = 0; i < std::size(kAll); ++i) {
    for (std::size_t j = i + 1; j < std::size(kAll); ++j) {
      if (kAll[i] == kAll[j]) return false;
    }
  }
  return true;
}
static_assert(allDistinct(), "two seed areas share a number");
}  // namespace seed_area

void seedUsers(const SeedContext& context);
// The demo account's chatbots, its plan, and the team member's assignments.
void seedChatbots(const SeedContext& context);

}  // namespace palvinor::sandbox
