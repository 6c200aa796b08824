#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "recipients/mail_outbox.hpp"
#include "recipients/recipient_store.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct RecipientDependencies {
  RecipientStore& recipients;
  MailOutbox& outbox;
  Clock clock;
  // A recipient list belongs to the area whose mail it gets (AccessGuard).
  ChatbotServices chatbots;
};

// "/email-storage…": the notification recipients of a chatbot by type; and
// "/sandbox/outbox", the record of the mail the sandbox would have sent.
void addRecipientRoutes(Router& router, const RecipientDependencies& deps);

// The address that gets a bot's mail when no recipient is stored: the account owner's.
std::string accountOwnerEmail(UserStore& users, const User& user);

// A chatbot id from a body field or query value, checked for shape; 400 otherwise.
std::string requireChatbotId(const std::optional<std::string>& value);

}  // namespace palvinor::sandbox
