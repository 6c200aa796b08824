#pragma once

#include <optional>
#include <string_view>

#include "apikeys/api_key_store.hpp"
#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct ApiKeyDependencies {
  ApiKeyStore& keys;
  ChatbotServices chatbots;
};

// GET /api-keys, POST /api-keys (the secret answered once), DELETE /api-keys/:id: a user's
// own keys. Not for team members; an admin needs the `configuration` grant.
void addApiKeyRoutes(Router& router, ApiKeyDependencies deps);

// The user an API key acts for, held to the key's bot (User::viaApiKey); nothing for an
// unknown, deleted or expired key, or a key whose user is gone.
std::optional<User> userOfApiKey(ApiKeyStore& keys, UserStore& users, std::string_view secret,
                                 TimePoint now);

}  // namespace palvinor::sandbox
