#pragma once

#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// The collaborator whitelist of a private bot: POST /chatbot/:id/whitelist/add and
// DELETE /chatbot/:id/whitelist/remove, each with one `email`. The addresses live in the
// bot's settings as `authorizedEmails`, lower-cased and each once.
void addCollaboratorRoutes(Router& router, ChatbotServices services);

}  // namespace palvinor::sandbox
