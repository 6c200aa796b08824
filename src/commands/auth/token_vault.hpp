#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "credentials/credential_store.hpp"

namespace palvinor {

// The stored session: one credential holding the refresh token exactly as the
// backend issued it. Nothing is cached; each call opens the credential anew.
// Errors carry a prefix naming the failing step and then the store's text.
CredentialName sessionCredentialName();

// The stored token, or nullopt when there is none.
Result<std::optional<std::string>> read_refresh_token(CredentialStore& store);
// Creates or replaces the stored token.
Status store_refresh_token(CredentialStore& store, std::string_view token);
// Succeeds also when nothing was stored.
Status delete_refresh_token(CredentialStore& store);

}  // namespace palvinor
