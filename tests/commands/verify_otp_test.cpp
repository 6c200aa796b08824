/*
 * Tests verify_otp through SessionFixture. A success stores the returned refresh token over any
 * earlier one and returns the access token, while refusals come back as the status and a reason.
 * Malformed success answers and store failures leave the stored token unchanged, and an
 * unreachable backend yields a network error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/session_fixture.hpp"

namespace palvinor {
namespace {

using testing::DeadEndpoint;
using testing::Reply;
using testing::tokenAnswer;

class VerifyOtp : public testing::SessionFixture {};

TEST_F(VerifyOtp, SignsInAndReplacesWhateverSessionWasStored) {
  storeToken("older-session");
  backend_.answer("/auth/verify/email", Reply{200, tokenAnswer("access-1", "refresh-1")});
  // The email is sent exactly as given, with its case and trailing space kept.
  auto result = verify_otp(services_, "Ann@Example.com ", "012345");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "access-1");
  EXPECT_EQ(stored(), "refresh-1");

  auto seen = backend_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/auth/verify/email");
  EXPECT_EQ(seen[0].contentType, "application/json");
  // Sign-in sends no Authorization header.
  EXPECT_EQ(seen[0].authorization, "");
  EXPECT_EQ(nlohmann::json::parse(seen[0].body),
            nlohmann::json({{"email", "Ann@Example.com "}, {"otp", "012345"}}));
}

TEST_F(VerifyOtp, RefusalsCarryTheStatusAndTheBackendsReason) {
  struct Case {
    Reply reply;
    const char* error;
  };
  // Only a string message becomes the reason. An array, a number, a non-object body, an empty body
  // or HTML falls back to Verification failed, and a 302 counts as a refusal.
  const Case cases[] = {
      {{400, R"({"message":"Invalid or expired code"})"}, "400:Invalid or expired code"},
      {{401, R"({"message":["otp must be 6 digits","email must be an email"]})"},
       "401:Verification failed"},
      {{502, "<html><body>Bad gateway</body></html>", "text/html"}, "502:Verification failed"},
      {{429, R"({"error":"slow down"})"}, "429:Verification failed"},
      {{400, R"({"message":42})"}, "400:Verification failed"},
      {{400, R"(["message"])"}, "400:Verification failed"},
      {{400, ""}, "400:Verification failed"},
      {{302, R"({"message":"Moved"})"}, "302:Moved"},
  };
  // The stored token must survive every refusal.
  storeToken("kept");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    backend_.answer("/auth/verify/email", c.reply);
    auto result = verify_otp(services_, "a@b.c", "000000");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
  }
  EXPECT_EQ(stored(), "kept");
}

TEST_F(VerifyOtp, ABadSuccessAnswerOrAFailedStoreLeavesTheStoredSessionAlone) {
  storeToken("kept");
  // A success body without refreshToken fails with a parse: prefix.
  backend_.answer("/auth/verify/email", Reply{200, R"({"data":{"tokens":{"accessToken":"a"}}})"});
  auto parsed = verify_otp(services_, "a@b.c", "000000");
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().rfind("parse: ", 0), 0u) << parsed.error();

  backend_.answer("/auth/verify/email", Reply{200, tokenAnswer("access-1", "refresh-1")});
  store_.failWith(MemoryCredentialStore::Operation::Write,
                  StoreError::platformFailure("write refused"));
  auto unkept = verify_otp(services_, "a@b.c", "000000");
  ASSERT_FALSE(unkept.ok());
  EXPECT_EQ(unkept.error(), "keychain write: Platform secure storage failure: write refused");
  // Clears the injected write failure before checking that the vault still holds kept.
  store_.failWith(MemoryCredentialStore::Operation::Write, std::nullopt);
  EXPECT_EQ(stored(), "kept");
}

TEST_F(VerifyOtp, AnUnreachableBackendIsANetworkFailure) {
  DeadEndpoint dead;
  // An AuthState pointed at the bound port that never listens, sharing the fixture's store and
  // generation.
  AuthState offline(http_, dead.baseUrl());
  auto result = verify_otp({offline, store_, generation_}, "a@b.c", "000000");
  ASSERT_FALSE(result.ok());
  // The connection failure is reported with a network: prefix.
  EXPECT_EQ(result.error().rfind("network: ", 0), 0u) << result.error();
}

}  // namespace
}  // namespace palvinor
