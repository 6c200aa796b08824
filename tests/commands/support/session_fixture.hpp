#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/auth/session_commands.hpp"
#include "commands/auth/token_vault.hpp"
#include "credentials/memory_credential_store.hpp"
#include "fake_backend.hpp"
#include "lib/auth_state.hpp"
#include "lib/http_client.hpp"

namespace palvinor::testing {

// The session commands in this process, with an in-memory vault, against a
// fake backend.
class SessionFixture : public ::testing::Test {
 protected:
  SessionFixture() : auth_(http_, backend_.baseUrl()) {}

  // The stored token; a failing read fails the test.
  std::optional<std::string> stored() {
    auto token = read_refresh_token(store_);
    EXPECT_TRUE(token.ok()) << token.error();
    return token.ok() ? token.value() : std::nullopt;
  }

  void storeToken(const std::string& token) {
    auto done = store_refresh_token(store_, token);
    ASSERT_TRUE(done.ok()) << done.error();
  }

  HttpGlobalInit httpInit_;
  FakeBackend backend_;
  HttpClient http_;
  AuthState auth_;
  MemoryCredentialStore store_;
  SessionGeneration generation_;
  SessionServices services_{auth_, store_, generation_};
};

}  // namespace palvinor::testing
