/*
 * Registers the /staff endpoints, through which a manager lists, invites, reassigns and removes
 * the team members of their account. Each handler resolves the caller first. requireStaffMember
 * confines targets to team members of the manager's own account, and readVisibleAccess checks each
 * requested bot through AccessGuard before anything is written. staffJson renders a member with
 * the bots their assignments still point to. Writes that touch both assignments and users run
 * inside one database transaction.
 */
#include "staff/staff_routes.hpp"

#include "access/access_guard.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "team/grant_readers.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::size_t kStaffNameMaxChars = 50;

nlohmann::json staffJson(TeamDependencies& deps, const User& member) {
  auto bots = nlohmann::json::array();
  for (const auto& assignment : deps.chatbots.assignments.forUser(member.id)) {
    const auto chatbot = deps.chatbots.chatbots.find(assignment.chatbotId);
    // Assignments to a bot that can no longer be found are left out of the response.
    if (!chatbot) continue;
    bots.push_back(
        {{"id", chatbot->id}, {"name", chatbot->name}, {"permissions", assignment.permissions}});
  }
  auto name = member.firstName;
  // Adds the space only when both parts are present. When both are empty, name stays empty and the
  // field is omitted below.
  if (!member.lastName.empty()) name += (name.empty() ? "" : " ") + member.lastName;
  auto json = nlohmann::json{{"id", member.id},
                             {"email", member.email},
                             {"createdAt", member.createdAt},
                             {"seatState", "active"},
                             {"assignedBots", bots}};
  if (!name.empty()) json["name"] = name;
  return json;
}

// Every bot named must be one the manager sees: 404 otherwise, as for any bot id.
std::vector<Assignment> readVisibleAccess(TeamDependencies& deps, Context& c,
                                          const std::string& userId) {
  auto assignments = readAgentAccess(c.body(), userId);
  AccessGuard guard(deps.chatbots);
  // Bots are checked one by one, so the first bot the manager cannot see stops the request before
  // any assignment is saved.
  for (const auto& assignment : assignments) guard.chatbot(c, assignment.chatbotId);
  return assignments;
}

User requireStaffMember(TeamDependencies& deps, const User& manager, const std::string& id) {
  auto member = deps.users.findById(id);
  // Members of other accounts and users of other types get the same 404 as a missing id, so the
  // response does not tell them apart.
  if (!member || member->accountId != manager.accountId || member->type != user_type::kTeamMember) {
    fail(404, "Staff member not found");
  }
  return *member;
}

Reply listStaff(TeamDependencies& deps, Context& c) {
  const auto& user = c.requireUser();
  requireAccountMember(user);
  auto items = nlohmann::json::array();
  for (const auto& member : deps.users.ofAccount(user.accountId)) {
    if (member.type == user_type::kTeamMember) items.push_back(staffJson(deps, member));
  }
  // total counts only team members and equals the number of items; this list is not paged.
  return ok({{"items", items}, {"total", items.size()}});
}

Reply inviteStaff(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  BodyFields fields(c.body());
  const auto email = fields.email("email");
  const auto name = trimmedText(fields.optionalString("name").value_or(""));
  fields.finish();
  // The name is trimmed before its length is checked.
  requireMaxCharacters(name, kStaffNameMaxChars, "name");
  const auto assignments = readVisibleAccess(deps, c, "");
  // An invitation must grant at least one bot. This check runs after bot visibility, so an
  // invisible bot is reported first.
  if (assignments.empty()) fail(400, std::vector<std::string>{"Select at least one agent."});
  // Held across the newcomer check, the seat check and the invitation.
  auto lock = deps.users.database().lock();
  requireNewcomer(deps, manager.accountId, *email);
  requireFreeSeat(deps, manager.accountId);
  const auto issued = sendInvitation(deps, manager,
                                     Invitation{.kind = invitation_kind::kStaff,
                                                .email = *email,
                                                .name = name,
                                                .grants = agentAccessJson(assignments)});
  return created({{"invitation", invitationJson(issued.invitation)}}, "Invitation sent");
}

Reply assignStaff(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto member = requireStaffMember(deps, manager, c.param("id"));
  const auto assignments = readVisibleAccess(deps, c, member.id);
  // The member's assignments are rewritten inside a transaction, only after every requested bot
  // has passed the check.
  deps.users.database().transaction(
      [&] { deps.chatbots.assignments.replaceForUser(member.id, assignments); });
  return ok({{"staff", staffJson(deps, member)}}, "Agent access updated");
}

Reply removeStaff(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto member = requireStaffMember(deps, manager, c.param("id"));
  deps.users.database().transaction([&] {
    // The assignments go first and then the user, both in the same transaction.
    deps.chatbots.assignments.removeUser(member.id);
    deps.users.remove(member.id);
  });
  return ok({{"id", member.id}}, "Staff member removed");
}

}  // namespace

void addStaffRoutes(Router& router, TeamDependencies deps) {
  // The binder holds the deps and hands them to each handler it binds.
  const RouteBinder bind(std::move(deps));
  router.get("/staff", bind(listStaff));
  router.post("/staff/invite", bind(inviteStaff));
  router.post("/staff/:id/assign", bind(assignStaff));
  router.del("/staff/:id", bind(removeStaff));
}

}  // namespace palvinor::sandbox
