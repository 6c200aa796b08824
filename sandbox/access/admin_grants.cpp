#include "access/admin_grants.hpp"

#include <array>
#include <string>

#include "chatbots/chatbot_access.hpp"

namespace palvinor::sandbox {
namespace {

struct RouteGrant {
  std::string_view method;  // "*" for any
  std::string_view prefix;  // the path itself or a folder of it
  std::string_view key;
  // Reading stays open to every administrator (a non-manager sees the staff list).
  bool changesOnly = false;
};

constexpr std::array kRouteGrants{
    RouteGrant{"POST", "/chatbot", "chatbotCreation"},
    RouteGrant{"DELETE", "/chatbot/", "canDeleteChatbots"},
    RouteGrant{"*", "/admin-invitation", "teamManagement"},
    RouteGrant{"*", "/chatbot-deletion-requests", "teamManagement"},
    RouteGrant{"*", "/staff", "teamManagement", true},
    RouteGrant{"*", "/stripe", "billing"},
    RouteGrant{"*", "/billing", "billing"},
    RouteGrant{"*", "/phone-line", "voiceLine"},
    RouteGrant{"*", "/voice-line", "voiceLine"},
};

// "/staff" covers "/staff" and "/staff/…", never "/staffing". A prefix ending in "/"
// covers only what lies below it ("/chatbot/" is a bot, not the list).
bool covers(std::string_view prefix, std::string_view path) {
  if (prefix.ends_with('/')) return path.starts_with(prefix) && path.size() > prefix.size();
  return path == prefix || (path.starts_with(prefix) && path[prefix.size()] == '/');
}

}  // namespace

std::optional<std::string_view> adminKeyForRoute(std::string_view method, std::string_view path) {
  for (const auto& grant : kRouteGrants) {
    if (grant.method != "*" && grant.method != method) continue;
    if (grant.changesOnly && method == "GET") continue;
    if (grant.prefix == "/chatbot/" && path.find('/', grant.prefix.size()) != std::string::npos) {
      continue;  // a bot's sub-resources have their own areas
    }
    if (covers(grant.prefix, path)) return grant.key;
  }
  return std::nullopt;
}

void requireAdminKeyForRoute(const User& user, std::string_view method, std::string_view path) {
  if (user.type != user_type::kAdmin) return;
  if (const auto key = adminKeyForRoute(method, path)) requireAdminKey(user, std::string(*key));
}

}  // namespace palvinor::sandbox
