#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "access/access_rules.hpp"
#include "chatbots/chatbot.hpp"
#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// The one place routes ask who may touch what. Every refusal is thrown: 404 for what the
// caller may not see (another account's bot or row, a team member's unassigned bot), so
// nobody learns which ids exist; 403 for what they may see but not do. Check before
// changing anything, so a refused request leaves no trace.
//
//   const auto bot = guard.bot(c, chatbotId);                                 // or 404
//   guard.bot(c, chatbotId, Area::kManageLeads, Action::kDelete);             // or 403
//   const auto lead = guard.row(c, leads.find(id), "Lead not found",
//                               Area::kManageLeads, Action::kEdit);           // a row by id
//
// Cheap to copy: it holds references to the stores only.
class AccessGuard {
 public:
  explicit AccessGuard(ChatbotServices chatbots) : chatbots_(chatbots) {}

  // The bot, when the signed-in caller may see it: owners, super admins and admins of
  // its account; team members through an assignment. 401 without a valid token.
  Chatbot chatbot(Context& c, const std::string& chatbotId);
  // ... and may do `action` in `area` of it.
  Chatbot chatbot(Context& c, const std::string& chatbotId, Area area, Action action);

  // The public path, for the few routes a web visitor reaches without signing in (the
  // share page, the widget and its chat): the bot by id, 404 when there is none. Such a
  // route answers only what any visitor may see of it, never the record itself.
  Chatbot publicChatbot(const std::string& chatbotId);

  // A row addressed by its own id, as its store found it (nothing when there is none):
  // 404 `notFound` unless it exists and belongs to a bot the caller can see.
  template <typename Row>
  Row row(Context& c, std::optional<Row> found, std::string_view notFound) {
    rowChatbot(c, found ? std::optional<std::string>(found->chatbotId) : std::nullopt, notFound);
    return std::move(*found);
  }
  template <typename Row>
  Row row(Context& c, std::optional<Row> found, std::string_view notFound, Area area,
          Action action) {
    rowChatbot(c, found ? std::optional<std::string>(found->chatbotId) : std::nullopt, notFound,
               area, action);
    return std::move(*found);
  }
  // The same for stores that answer only a row's chatbot id (conversations, folders):
  // `chatbotIdOfRow` is nothing when there is no such row. Returns the row's bot.
  Chatbot rowChatbot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                     std::string_view notFound);
  Chatbot rowChatbot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                     std::string_view notFound, Area area, Action action);

  // For a bot already found visible: 403 unless the caller may do `action` in `area`.
  void require(Context& c, const Chatbot& chatbot, Area area, Action action);
  bool may(const User& user, const Chatbot& chatbot, Area area, Action action);

  // The signed-in caller when they may read the account's own figures (plan, usage,
  // invoices): anyone of the account but a team member (403).
  const User& account(Context& c);
  // ... and may carry out `duty` for it (403).
  const User& account(Context& c, AccountDuty duty);
  // A row of an account (a checkout session, an add-on) as its store found it: 404
  // `notFound` unless it exists and belongs to the caller's account.
  template <typename Row>
  Row accountRow(Context& c, std::optional<Row> found, std::string_view notFound) {
    if (!found || found->accountId != c.requireUser().accountId) fail404(notFound);
    return std::move(*found);
  }

  // The ids of every bot the caller can see (lists that span bots, like the outbox).
  std::set<std::string> visibleChatbotIds(const User& user);

  ChatbotServices& services() { return chatbots_; }

 private:
  [[noreturn]] static void fail404(std::string_view notFound);

  ChatbotServices chatbots_;
};

}  // namespace palvinor::sandbox
