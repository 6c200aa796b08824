#pragma once

#include <optional>
#include <string_view>

#include "core/user.hpp"

namespace palvinor::sandbox {

// Account-wide routes that belong to one of an administrator's switches. What happens
// inside a bot (chat logs, knowledge, configuration) is decided per area by
// access_rules; this table covers what has no bot: the team, billing, the voice line,
// creating and deleting bots. Nothing when the route needs no switch.
std::optional<std::string_view> adminKeyForRoute(std::string_view method, std::string_view path);

// 403 when `user` is an administrator without the route's switch. Owners and super
// admins pass; team members are refused by the routes themselves.
void requireAdminKeyForRoute(const User& user, std::string_view method, std::string_view path);

}  // namespace palvinor::sandbox
