#pragma once

#include <cstdint>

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
}  // namespace seed_area

void seedUsers(const SeedContext& context);
// The demo account's chatbots, its plan, and the team member's assignments.
void seedChatbots(const SeedContext& context);

}  // namespace palvinor::sandbox
