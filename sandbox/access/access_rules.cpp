/*
 * Turns a user's type into yes-or-no answers for bot areas and account duties; for team members,
 * their per-bot assignment JSON also counts. Owners and super admins pass every bot area. Admins
 * are limited per area by admin keys, and team members by the assignment's permissions object,
 * keyed by areaName and actionName.
 */
#include "access/access_rules.hpp"

#include "chatbots/chatbot_access.hpp"

namespace palvinor::sandbox {
namespace {

bool fullAccess(const User& user) {
  return user.type == user_type::kBusinessOwner || user.type == user_type::kSuperAdmin;
}

bool teamMemberAllows(const Assignment& assignment, Area area, Action action) {
  // Handoff and analytics are refused outright for team members, whatever the assignment holds.
  if (area == Area::kHandoff || area == Area::kAnalytics) return false;
  const auto& permissions = assignment.permissions;
  if (!permissions.is_object()) return false;
  const auto entry = permissions.find(std::string(areaName(area)));
  const bool hasEntry = entry != permissions.end() && entry->is_object();
  const auto flag = [&](Action wanted) -> std::optional<bool> {
    if (!hasEntry) return std::nullopt;
    const auto it = entry->find(std::string(actionName(wanted)));
    if (it == entry->end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  // View defaults to allowed: a missing area entry, missing key or non-boolean value gives
  // nullopt, which is not false. Other actions need an explicit true. So {"qna":{"view":false}}
  // blocks viewing Q&A, while {} still allows viewing it but nothing else.
  if (action == Action::kView) return flag(Action::kView) != false;
  return flag(action) == true;
}

}  // namespace

std::string_view areaName(Area area) {
  switch (area) {
    case Area::kChatLogs:
      return "chatLogs";
    case Area::kKnowledgeBase:
      return "knowledgeBase";
    case Area::kManageLeads:
      return "manageLeads";
    case Area::kQna:
      return "qna";
    case Area::kTuneBot:
      return "tuneBot";
    case Area::kAppearance:
      return "appearance";
    case Area::kHandoff:
      return "handoff";
    case Area::kAnalytics:
      return "analytics";
  }
  return "";
}

std::string_view actionName(Action action) {
  switch (action) {
    case Action::kView:
      return "view";
    case Action::kAdd:
      return "add";
    case Action::kEdit:
      return "edit";
    case Action::kDelete:
      return "delete";
  }
  return "";
}

std::optional<std::string_view> adminKeyFor(Area area) {
  switch (area) {
    case Area::kChatLogs:
    case Area::kHandoff:
      return "chatLogs";
    case Area::kKnowledgeBase:
    case Area::kQna:
      return "knowledgeBase";
    case Area::kTuneBot:
    case Area::kAppearance:
      return "configuration";
    case Area::kManageLeads:
    case Area::kAnalytics:
      return std::nullopt;
  }
  return std::nullopt;
}

bool allows(const User& user, const std::optional<Assignment>& assignment, Area area,
            Action action) {
  if (fullAccess(user)) return true;
  if (user.type == user_type::kAdmin) {
    const auto key = adminKeyFor(area);
    // Admins may always view. Leads and analytics have no key, so admins may do anything there.
    // Elsewhere a change needs the area's key; for example, editing Q&A checks knowledgeBase.
    return action == Action::kView || !key || adminKeyGranted(user, std::string(*key));
  }
  if (isTeamMember(user)) return assignment && teamMemberAllows(*assignment, area, action);
  return false;
}

bool allowsDuty(const User& user, AccountDuty duty) {
  return adminKeyGranted(user, duty == AccountDuty::kBilling ? "billing" : "teamManagement");
}

}  // namespace palvinor::sandbox
