/*
 * HTTP handlers for an account's team: administrators and their invitations, the seat allowance,
 * chatbot deletion requests, and the pages behind the e-mailed invitation link. Every management
 * handler starts with requireManager, then looks records up through helpers that answer 404 for
 * anything outside the caller's account. Writes that depend on earlier checks (inviting,
 * approving, denying) run under the user database's lock, so the checks and the write see the same
 * rows. Replies are JSON through ok and created, except the invitation pages, which invitationPage
 * renders as HTML with strict headers.
 */
#include "team/team_routes.hpp"

#include "chatbots/chatbot_purge.hpp"
#include "core/iso_time.hpp"
#include "http/html_text.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "team/grant_readers.hpp"
#include "team/invitation_acceptance.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::size_t kNameMaxChars = 100;
constexpr std::size_t kMessageMaxChars = 500;

// adminPermissions becomes JSON null when the user has none, so the key is always in the reply.
nlohmann::json adminJson(const User& user) {
  return {{"id", user.id},
          {"type", user.type},
          {"email", user.email},
          {"firstName", user.firstName},
          {"lastName", user.lastName},
          {"createdAt", user.createdAt},
          {"adminPermissions", user.adminPermissions.value_or(nlohmann::json(nullptr))}};
}

// The reason is added only when non-empty, so pending and approved requests carry no reason key.
nlohmann::json requestJson(const DeletionRequest& request) {
  auto json = nlohmann::json{{"id", request.id},
                             {"chatbotId", request.chatbotId},
                             {"chatbotName", request.chatbotName},
                             {"requestedByName", request.requestedByName},
                             {"requestedByEmail", request.requestedByEmail},
                             {"requestedAt", request.requestedAt},
                             {"expiresAt", request.expiresAt},
                             {"status", request.status}};
  if (!request.reason.empty()) json["reason"] = request.reason;
  return json;
}

// A missing field and one of only spaces both come back as "".
std::string trimmedOptional(BodyFields& fields, const std::string& field) {
  return trimmedText(fields.optionalString(field).value_or(""));
}

// An administrator of the caller's account, by id; anyone else is not found.
User requireAdmin(TeamDependencies& deps, const User& manager, const std::string& id) {
  // An owner's id is also 404 here because only kAdmin passes, so these routes can never change or
  // remove the owner.
  auto admin = deps.users.findById(id);
  if (!admin || admin->accountId != manager.accountId || admin->type != user_type::kAdmin) {
    fail(404, "Admin not found");
  }
  return *admin;
}

// Only PENDING invitations of the caller's account are found; cancelled or accepted ones answer
// 404 like unknown ids.
Invitation requireInvitation(TeamDependencies& deps, const User& manager, const std::string& id) {
  auto invitation = deps.invitations.find(id);
  if (!invitation || invitation->accountId != manager.accountId ||
      invitation->status != "PENDING") {
    fail(404, "Invitation not found");
  }
  return *invitation;
}

DeletionRequest requirePendingRequest(TeamDependencies& deps, const User& manager,
                                      const std::string& id) {
  // The account check comes before the status check, so another account's request answers 404 and
  // its state is not revealed.
  auto request = deps.deletionRequests.find(id);
  if (!request || request->accountId != manager.accountId) {
    fail(404, "Deletion request not found");
  }
  // expiresAt and the current time are compared as text, so both must be in the form toIsoUtc
  // writes; a request at exactly its expiry already counts as expired.
  if (request->status != "PENDING" || request->expiresAt <= toIsoUtc(deps.clock())) {
    fail(400, "This deletion request was already answered or has expired");
  }
  return *request;
}

Reply listAdmins(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  auto admins = nlohmann::json::array();
  // Staff are left out; the list keeps ofAccount's order, owner first.
  for (const auto& user : deps.users.ofAccount(manager.accountId)) {
    if (user.type == user_type::kBusinessOwner || user.type == user_type::kAdmin) {
      admins.push_back(adminJson(user));
    }
  }
  return ok({{"admins", admins}});
}

Reply listInvitations(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  auto invitations = nlohmann::json::array();
  // Only the invitations the store reports pending at the current time are listed.
  for (const auto& invitation : deps.invitations.pending(manager.accountId, deps.clock())) {
    invitations.push_back(invitationJson(invitation));
  }
  return ok({{"invitations", invitations}});
}

Reply inviteAdmin(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  BodyFields fields(c.body());
  const auto email = fields.email("email");
  const auto name = trimmedOptional(fields, "name");
  const auto message = trimmedOptional(fields, "message");
  // finish runs after every body field has been read, and the length checks follow, so a malformed
  // body is refused before any limit is checked.
  fields.finish();
  requireMaxCharacters(name, kNameMaxChars, "name");
  requireMaxCharacters(message, kMessageMaxChars, "message");
  // The grants carry the permissions and, when given, the message that mailInvitation copies into
  // the mail.
  auto grants = nlohmann::json{{"permissions", readAdminPermissions(c.body())}};
  if (!message.empty()) grants["message"] = message;
  // The lock covers the duplicate check, the seat check and the insert, so a seat found free is
  // still free when the invitation is created.
  auto lock = deps.users.database().lock();
  // The duplicate check comes first, so an address already invited gets 409 even when no seat is
  // left.
  requireNewcomer(deps, manager.accountId, *email);
  requireFreeSeat(deps, manager.accountId);
  const auto issued = sendInvitation(
      deps, manager,
      Invitation{.kind = invitation_kind::kAdmin, .email = *email, .name = name, .grants = grants});
  return created({{"invitation", invitationJson(issued.invitation)}}, "Invitation sent");
}

Reply setPermissions(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto admin = requireAdmin(deps, manager, c.param("id"));
  const auto permissions = readAdminPermissions(c.body());
  deps.users.setAdminPermissions(admin.id, permissions, toIsoUtc(deps.clock()));
  // The reply is built from the copy with the new permissions instead of reading the record again.
  auto changed = admin;
  changed.adminPermissions = permissions;
  return ok({{"admin", adminJson(changed)}}, "Permissions updated");
}

Reply removeAdmin(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto admin = requireAdmin(deps, manager, c.param("id"));
  deps.users.remove(admin.id);
  return ok({{"id", admin.id}}, "Admin removed");
}

Reply resendInvitation(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto invitation = requireInvitation(deps, manager, c.param("id"));
  // Renewing gives a new token and expiry; an empty result means the invitation is no longer
  // there, which is 404 as well.
  const auto issued = deps.invitations.renew(invitation.id, deps.clock());
  if (!issued) fail(404, "Invitation not found");
  // Only the renewed invitation is mailed, so the new link replaces the old one in the outbox.
  mailInvitation(deps, manager, *issued);
  return ok({{"invitation", invitationJson(issued->invitation)}}, "Invitation sent again");
}

Reply cancelInvitation(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  const auto invitation = requireInvitation(deps, manager, c.param("id"));
  // Once cancelled, requireInvitation no longer finds it, so resending or cancelling it again
  // answers 404.
  deps.invitations.setStatus(invitation.id, "CANCELLED");
  return ok({{"id", invitation.id}}, "Invitation cancelled");
}

Reply canAdd(TeamDependencies& deps, Context& c) {
  // Any member of the account may ask, not only managers.
  const auto& user = c.requireUser();
  requireAccountMember(user);
  const auto allowance = seatAllowanceOf(deps, user.accountId);
  return ok({{"canAdd", allowance.canAdd()},
             {"limit", allowance.limit},
             {"currentUsage", allowance.currentUsage}});
}

// Seats follow the plan and its add-ons whenever they are read, so there is nothing to
// bring in line; the call answers the allowance as it stands.
Reply reconcileSeats(TeamDependencies& deps, Context& c) {
  // Nothing is written; managers get the same numbers canAdd reports, without canAdd itself.
  const auto& manager = requireManager(c);
  const auto allowance = seatAllowanceOf(deps, manager.accountId);
  return ok({{"limit", allowance.limit}, {"currentUsage", allowance.currentUsage}},
            "Team seats are up to date");
}

Reply listDeletionRequests(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  // Without a status query the pending requests are listed; any other value than the three
  // accepted is 400.
  const auto status = c.query("status").value_or("PENDING");
  if (status != "PENDING" && status != "APPROVED" && status != "DENIED") {
    fail(400, std::vector<std::string>{"status must be one of: PENDING, APPROVED, DENIED"});
  }
  auto items = nlohmann::json::array();
  for (const auto& request :
       deps.deletionRequests.ofAccount(manager.accountId, status, deps.clock())) {
    items.push_back(requestJson(request));
  }
  // total is the number of items in this reply; no paging is applied.
  return ok({{"items", items}, {"total", items.size()}});
}

// Whoever asked cannot also say yes: the request exists so that someone else decides.
void requireOtherThanRequester(const User& manager, const DeletionRequest& request) {
  if (request.requestedById == manager.id) fail(403, "You cannot answer your own request");
}

Reply approveDeletion(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  // The lock is taken before the request is read, so two approvals cannot both find it pending.
  auto lock = deps.users.database().lock();
  const auto request = requirePendingRequest(deps, manager, c.param("id"));
  requireOtherThanRequester(manager, request);
  // Under the lock: the bot goes first, then the request is marked answered.
  const auto chatbot = deps.chatbots.chatbots.find(request.chatbotId);
  // The bot is purged only while it still exists in the caller's account; when it is already gone
  // the request is still marked approved.
  if (chatbot && chatbot->accountId == manager.accountId) {
    purgeChatbot(deps.chatbots.chatbots.db(), chatbot->id, {kDeletionRequestTable});
  }
  deps.deletionRequests.answer(request.id, "APPROVED", "");
  return ok({{"id", request.id}, {"chatbotId", request.chatbotId}}, "Chatbot deleted");
}

Reply denyDeletion(TeamDependencies& deps, Context& c) {
  const auto& manager = requireManager(c);
  BodyFields fields(c.body());
  // The body is read and checked before the lock is taken, so a bad reason is refused without
  // waiting on the database.
  const auto reason = trimmedOptional(fields, "denyReason");
  fields.finish();
  requireMaxCharacters(reason, kMessageMaxChars, "denyReason");
  auto lock = deps.users.database().lock();
  const auto request = requirePendingRequest(deps, manager, c.param("id"));
  requireOtherThanRequester(manager, request);
  deps.deletionRequests.answer(request.id, "DENIED", reason);
  return ok({{"id", request.id}}, "Deletion request denied");
}

// Only the title is escaped here; callers must escape anything of their own inside content.
Reply invitationPage(int status, const std::string& title, const std::string& content) {
  Reply reply;
  reply.status = status;
  reply.contentType = "text/html; charset=utf-8";
  reply.raw = "<!doctype html><html lang=en><meta charset=utf-8><title>" + htmlEscape(title) +
              "</title><body><main><h1>" + htmlEscape(title) + "</h1>" + content +
              "</main></body></html>";
  // The headers forbid scripts and framing and allow forms only to post to this site, which the
  // acceptance form needs.
  reply.headers = {{"Content-Security-Policy",
                    "default-src 'none'; form-action 'self'; frame-ancestors 'none'; "
                    "base-uri 'none'"},
                   {"X-Frame-Options", "DENY"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Cache-Control", "no-store"},
                   {"X-Content-Type-Options", "nosniff"}};
  return reply;
}

// Opening the link changes nothing (mail scanners open links too); the button does.
Reply showInvitation(TeamDependencies& deps, Context& c) {
  // An empty token skips the lookup and gets the same page as an unknown one.
  const auto token = c.query("token").value_or("");
  const auto invitation = token.empty() ? std::nullopt : deps.invitations.findByToken(token);
  // Unknown, used and expired links all get one page, so the reply does not tell which case it
  // was.
  if (!invitation || invitation->status != "PENDING" || isExpired(*invitation, deps.clock())) {
    return invitationPage(404, "This invitation cannot be used",
                          "<p>The link was already used, has expired or is not valid.</p>");
  }
  // The e-mail and the token are escaped before they go into the page; the token returns in a
  // hidden field so the POST can read it.
  return invitationPage(
      200, "Join a Palvinor team",
      "<p>You were invited to join as " +
          std::string(invitation->kind == invitation_kind::kAdmin ? "an administrator"
                                                                  : "a staff member") +
          " with <strong>" + htmlEscape(invitation->email) +
          "</strong>.</p><form method=post action=\"/invitations/accept\">"
          "<input type=hidden name=token value=\"" +
          htmlEscape(token) + "\"><button>Accept invitation</button></form>");
}

Reply answerInvitation(TeamDependencies& deps, Context& c) {
  // The link's secret is what authorises this form; another site's page may not post it.
  const auto origin = c.request().get_header_value("Origin");
  // A request without an Origin header is let through; one naming any other origin than this
  // service's is refused with 403.
  if (!origin.empty() && origin != deps.chatbots.origin.url("")) {
    return invitationPage(403, "This invitation cannot be used",
                          "<p>Open the link from your e-mail to accept it.</p>");
  }
  // acceptInvitation decides the outcome; its message is escaped here and its title by
  // invitationPage.
  const auto outcome = acceptInvitation(deps, c.query("token").value_or(""));
  return invitationPage(outcome.status, outcome.title,
                        "<p>" + htmlEscape(outcome.message) + "</p>");
}

}  // namespace

// The store is captured by reference and must outlive the returned function; the clock is copied.
std::function<nlohmann::json(const User&, const Chatbot&)> deletionRequester(
    DeletionRequestStore& requests, Clock clock) {
  return [&requests, clock](const User& requester, const Chatbot& chatbot) {
    auto name = requester.firstName;
    // Joins the names with one space only when both exist: "Ana" and "Lee" give "Ana Lee", an
    // empty first name gives "Lee", an empty last name gives "Ana".
    if (!requester.lastName.empty()) name += (name.empty() ? "" : " ") + requester.lastName;
    const auto request = requests.request(DeletionRequest{.accountId = chatbot.accountId,
                                                          .chatbotId = chatbot.id,
                                                          .chatbotName = chatbot.name,
                                                          .requestedById = requester.id,
                                                          .requestedByName = name,
                                                          .requestedByEmail = requester.email},
                                          clock());
    return nlohmann::json{{"requested", true}, {"request", requestJson(request)}};
  };
}

void addTeamRoutes(Router& router, TeamDependencies deps) {
  // The dependencies are moved into the binder, which passes them to each handler it wraps.
  const RouteBinder bind(std::move(deps));
  router.get("/admin-invitation/list", bind(listAdmins));
  router.get("/admin-invitation/invitations", bind(listInvitations));
  router.post("/admin-invitation/invite", bind(inviteAdmin));
  router.patch("/admin-invitation/:id/permissions", bind(setPermissions));
  router.del("/admin-invitation/remove/:id", bind(removeAdmin));
  router.post("/admin-invitation/resend/:id", bind(resendInvitation));
  router.del("/admin-invitation/cancel/:id", bind(cancelInvitation));
  router.get("/staff/can-add", bind(canAdd));
  router.post("/staff/reconcile-team-seats", bind(reconcileSeats));
  router.get("/chatbot-deletion-requests", bind(listDeletionRequests));
  router.post("/chatbot-deletion-requests/:id/approve", bind(approveDeletion));
  router.post("/chatbot-deletion-requests/:id/deny", bind(denyDeletion));
  router.get("/invitations/accept", bind(showInvitation));
  router.post("/invitations/accept", bind(answerInvitation));
}

}  // namespace palvinor::sandbox
