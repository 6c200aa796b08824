#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chatbots/assignments.hpp"

namespace palvinor::sandbox {

// An administrator's eight switches, in the order the app lists them.
inline constexpr std::array<const char*, 8> kAdminPermissionKeys{
    "chatbotCreation", "canDeleteChatbots", "chatLogs", "knowledgeBase",
    "configuration",   "teamManagement",    "billing",  "voiceLine"};

// `permissions` of a request as the stored object: exactly the eight keys, each a boolean
// (a key left out is off). 400 listing each value that is not a boolean, or when
// `permissions` is not an object.
nlohmann::json readAdminPermissions(const nlohmann::json& body);

// A staff member's bots and what they may do on each, from `chatbotIds` and
// `permissions` (chatbot id → area → action → boolean). Only the six areas and four
// actions are kept, and only explicit booleans; a bot without an entry gets the
// view-only preset. 400 for ids that are not ids or repeated, or a malformed entry.
std::vector<Assignment> readAgentAccess(const nlohmann::json& body, const std::string& userId);

// The same as kept on a pending invitation, and back.
nlohmann::json agentAccessJson(const std::vector<Assignment>& assignments);
std::vector<Assignment> agentAccessOf(const nlohmann::json& grants, const std::string& userId);

}  // namespace palvinor::sandbox
