#pragma once

#include <optional>
#include <string_view>

#include "chatbots/assignments.hpp"
#include "core/user.hpp"

namespace palvinor::sandbox {

// The areas of a bot as the desktop app's permission model names them. Team members get
// them per assigned bot (view/add/edit/delete); admins through an `adminPermissions` key
// per area. Handoff has no grant of its own: it rides on the chat logs, and the app
// never offers it to team members. Neither does it offer the analytics (the dashboard and
// the ROI report), which every owner and admin of the account may read.
enum class Area {
  kChatLogs,
  kKnowledgeBase,
  kManageLeads,
  kQna,
  kTuneBot,
  kAppearance,
  kHandoff,
  kAnalytics
};
enum class Action { kView, kAdd, kEdit, kDelete };

std::string_view areaName(Area area);
std::string_view actionName(Action action);

// The admin key that gives an admin everything in `area` (without it an admin may only
// view); nothing where admins always have all of it (leads).
std::optional<std::string_view> adminKeyFor(Area area);

// Whether `user` may do `action` in `area` of a bot they can see. `assignment` is the
// user's assignment to that bot (it only matters for team members): an area's `view`
// holds unless set to false, the other actions only when set to true, and an assignment
// without a permissions object grants nothing.
bool allows(const User& user, const std::optional<Assignment>& assignment, Area area,
            Action action);

// What an account's managers do outside any bot: its plan and payments, its team. Owners
// and super admins may; admins through the `adminPermissions` key of the same name
// (everything when they have none); team members never.
enum class AccountDuty { kBilling, kTeamManagement };
bool allowsDuty(const User& user, AccountDuty duty);

}  // namespace palvinor::sandbox
