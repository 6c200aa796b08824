/*
 * Turns request bodies into stored access rules for administrators and staff members, and turns
 * stored staff access back into the request shape. Administrator permissions become a fixed object
 * of eight booleans. Staff access becomes one Assignment per bot, each with an area-by-action
 * table limited to the known areas and actions. agentAccessJson writes the same shape that
 * readAgentAccess reads, and agentAccessOf reads a stored copy back through those same rules.
 */
#include "team/grant_readers.hpp"

#include <set>

#include "core/ids.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::array<const char*, 6> kAreas{"chatLogs", "knowledgeBase", "manageLeads",
                                            "qna",      "tuneBot",       "appearance"};
constexpr std::array<const char*, 4> kActions{"view", "add", "edit", "delete"};

// The preset a bot gets when the body has no permissions entry for it: every area may be viewed,
// nothing else.
nlohmann::json viewOnly() {
  auto areas = nlohmann::json::object();
  for (const char* area : kAreas) {
    areas[area] = {{"view", true}, {"add", false}, {"edit", false}, {"delete", false}};
  }
  return areas;
}

// Every known area is present in the result, possibly as an empty object. Unknown areas, unknown
// actions and non-boolean flags are dropped without an error. For example,
// {"qna":{"view":true,"edit":"yes"}} gives qna {view:true} and {} for the other five areas.
nlohmann::json readAreas(const nlohmann::json& given) {
  auto areas = nlohmann::json::object();
  for (const char* area : kAreas) {
    auto actions = nlohmann::json::object();
    const auto entry = given.find(area);
    for (const char* action : kActions) {
      if (entry == given.end() || !entry->is_object()) continue;
      const auto flag = entry->find(action);
      if (flag != entry->end() && flag->is_boolean()) actions[action] = flag->get<bool>();
    }
    areas[area] = actions;
  }
  return areas;
}

}  // namespace

nlohmann::json readAdminPermissions(const nlohmann::json& body) {
  const auto given = body.find("permissions");
  // A missing permissions object fails at once. Problems with individual keys are collected below
  // instead.
  if (given == body.end() || !given->is_object()) {
    fail(400, std::vector<std::string>{"permissions must be an object"});
  }
  std::vector<std::string> problems;
  auto permissions = nlohmann::json::object();
  for (const char* key : kAdminPermissionKeys) {
    const auto value = given->find(key);
    if (value != given->end() && !value->is_boolean()) {
      problems.push_back(std::string("permissions.") + key + " must be a boolean value");
    }
    // A missing key or a non-boolean value is stored as false, though a non-boolean also triggers
    // the 400. Keys beyond the eight are not copied.
    permissions[key] = value != given->end() && value->is_boolean() && value->get<bool>();
  }
  if (!problems.empty()) fail(400, problems);
  return permissions;
}

std::vector<Assignment> readAgentAccess(const nlohmann::json& body, const std::string& userId) {
  const auto ids = body.find("chatbotIds");
  if (ids == body.end() || !ids->is_array()) {
    fail(400, std::vector<std::string>{"chatbotIds must be an array"});
  }
  const auto permissions = body.find("permissions");
  // permissions is optional here, unlike for administrators, but must be an object when present.
  if (permissions != body.end() && !permissions->is_object()) {
    fail(400, std::vector<std::string>{"permissions must be an object"});
  }
  std::vector<Assignment> out;
  std::set<std::string> seen;
  // Each id is checked in array order, and the first bad one fails with one message rather than a
  // list. An empty array yields no assignments.
  for (const auto& id : *ids) {
    if (!id.is_string() || !isId(id.get<std::string>()) ||
        !seen.insert(id.get<std::string>()).second) {
      fail(400, std::vector<std::string>{"each value in chatbotIds must be a distinct id"});
    }
    const auto chatbotId = id.get<std::string>();
    nlohmann::json areas = viewOnly();
    // Entries in permissions for bots not listed in chatbotIds are never looked at.
    if (permissions != body.end()) {
      const auto entry = permissions->find(chatbotId);
      if (entry != permissions->end()) {
        if (!entry->is_object()) {
          fail(400, std::vector<std::string>{"permissions." + chatbotId + " must be an object"});
        }
        areas = readAreas(*entry);
      }
    }
    out.push_back(Assignment{userId, chatbotId, std::move(areas)});
  }
  return out;
}

// Array order is kept in chatbotIds, and each bot's area table is stored under its id.
nlohmann::json agentAccessJson(const std::vector<Assignment>& assignments) {
  auto ids = nlohmann::json::array();
  auto permissions = nlohmann::json::object();
  for (const auto& assignment : assignments) {
    ids.push_back(assignment.chatbotId);
    permissions[assignment.chatbotId] = assignment.permissions;
  }
  return {{"chatbotIds", ids}, {"permissions", permissions}};
}

// Stored grants go through the same checks as a request body.
std::vector<Assignment> agentAccessOf(const nlohmann::json& grants, const std::string& userId) {
  return readAgentAccess(grants, userId);
}

}  // namespace palvinor::sandbox
