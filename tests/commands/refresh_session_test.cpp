/*
 * Tests how `refresh_session` turns the backend's answer, the credential store's failures and the
 * network into a result and a stored token. Starting from a stored "refresh-0", a 2xx reply with a
 * `data.tokens` envelope rotates the token and returns the access token. 401 and 403 give
 * "SESSION_EXPIRED" and clear the token, while other statuses give "transient:<status>" and keep
 * it. Malformed bodies give "parse: ..." errors, and unreachable hosts give "network: ..." errors.
 * Store failures surface with their "keychain" prefixes and never as an expired session, and no
 * error quotes the tokens.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/session_fixture.hpp"

namespace palvinor {
namespace {

using testing::DeadEndpoint;
using testing::Reply;
using testing::tokenAnswer;
using Operation = MemoryCredentialStore::Operation;

// Only gives the `TEST_F` tests below their own name over the shared fixture.
class RefreshSession : public testing::SessionFixture {};

TEST_F(RefreshSession, FollowsTheBackendsAnswer) {
  struct Case {
    const char* name;
    Reply reply;
    const char* result;  // the access token, or the error (or its prefix)
    bool ok;
    bool wholeError;  // false: `result` is only the error's prefix
    std::optional<std::string> storedAfter;
  };
  // Only 401 and 403 end the session; 404 and 500 keep the token. A 200 counts only if the body is
  // JSON with `data.tokens` and a string `refreshToken`.
  const Case cases[] = {
      {"2xx rotates",
       {200, tokenAnswer("access-1", "refresh-1")},
       "access-1",
       true,
       true,
       "refresh-1"},
      {"any 2xx counts",
       {201, tokenAnswer("access-1", "refresh-1")},
       "access-1",
       true,
       true,
       "refresh-1"},
      {"401 ends the session",
       {401, R"({"message":"Unauthorized"})"},
       "SESSION_EXPIRED",
       false,
       true,
       std::nullopt},
      {"403 ends the session",
       {403, R"({"message":"Forbidden"})"},
       "SESSION_EXPIRED",
       false,
       true,
       std::nullopt},
      {"500 keeps it", {500, R"({"message":"boom"})"}, "transient:500", false, true, "refresh-0"},
      {"404 keeps it",
       {404, "<html>nope</html>", "text/html"},
       "transient:404",
       false,
       true,
       "refresh-0"},
      {"not JSON", {200, "<html>ok</html>", "text/html"}, "parse: ", false, false, "refresh-0"},
      {"no refreshToken",
       {200, R"({"data":{"tokens":{"accessToken":"access-1"}}})"},
       "parse: ",
       false,
       false,
       "refresh-0"},
      {"refreshToken not a string",
       {200, R"({"data":{"tokens":{"accessToken":"access-1","refreshToken":7}}})"},
       "parse: ",
       false,
       false,
       "refresh-0"},
      {"no envelope",
       {200, R"({"tokens":{"accessToken":"access-1","refreshToken":"refresh-1"}})"},
       "parse: ",
       false,
       false,
       "refresh-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so each is reset to refresh-0; otherwise an earlier rotation or
    // deletion would carry into the next case's `storedAfter`.
    storeToken("refresh-0");
    backend_.answer("/auth/refresh", c.reply);
    auto result = refresh_session(services_);
    ASSERT_EQ(result.ok(), c.ok) << (result.ok() ? result.value() : result.error());
    if (c.ok) {
      EXPECT_EQ(result.value(), c.result);
    } else if (c.wholeError) {
      EXPECT_EQ(result.error(), c.result);
    } else {
      // `rfind(prefix, 0) == 0` is a starts-with check, and the next line demands detail after it,
      // so a bare "parse: " fails.
      EXPECT_EQ(result.error().rfind(c.result, 0), 0u) << result.error();
      EXPECT_GT(result.error().size(), std::string(c.result).size());
    }
    EXPECT_EQ(stored(), c.storedAfter);
  }
}

// The refresh token travels only in the `Authorization` header of a bodiless GET.
TEST_F(RefreshSession, SendsTheStoredTokenAsBearerAndNothingElse) {
  storeToken("refresh-0");
  backend_.answer("/auth/refresh", Reply{200, tokenAnswer("access-1", "refresh-1")});
  ASSERT_TRUE(refresh_session(services_).ok());
  auto seen = backend_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/auth/refresh");
  EXPECT_EQ(seen[0].authorization, "Bearer refresh-0");
  EXPECT_EQ(seen[0].body, "");
}

// The 503 leaves the token unrotated, so the retry carries refresh-0 again and only the success
// rotates it.
TEST_F(RefreshSession, AfterATransientFailureTheNextRefreshResendsTheSameToken) {
  storeToken("refresh-0");
  backend_.answer("/auth/refresh", Reply{503, ""});
  EXPECT_EQ(refresh_session(services_).error(), "transient:503");
  backend_.answer("/auth/refresh", Reply{200, tokenAnswer("access-1", "refresh-1")});
  EXPECT_EQ(refresh_session(services_).value(), "access-1");
  auto seen = backend_.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].authorization, "Bearer refresh-0");
  EXPECT_EQ(seen[1].authorization, "Bearer refresh-0");
  EXPECT_EQ(stored(), "refresh-1");
}

// With no token stored, the session is over before any request is made.
TEST_F(RefreshSession, WithoutAStoredTokenTheSessionIsOverAndNothingIsSent) {
  EXPECT_EQ(refresh_session(services_).error(), "SESSION_EXPIRED");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(RefreshSession, StoreFailuresSurfaceWithTheirPrefixAndNeverAsSessionExpired) {
  struct Case {
    const char* name;
    std::optional<Operation> failing;
    Reply reply;
    std::string error;
    bool sent;
  };
  // 1281 characters, one over the 1280 limit quoted in the expected error.
  const std::string tooLong(1281, 'r');
  // Open and read fail before any request is sent. Write failures come after the backend has
  // already rotated the token, and the delete failure comes after the 401, so those cases send
  // exactly one request.
  const Case cases[] = {
      {"cannot open",
       Operation::Open,
       {200, tokenAnswer("a", "r")},
       "keychain: Couldn't access platform secure storage: no bus",
       false},
      {"cannot read",
       Operation::Read,
       {200, tokenAnswer("a", "r")},
       "keychain read: Couldn't access platform secure storage: no bus",
       false},
      // The backend has rotated the token; the access token that came with
      // the one we could not keep must not be handed out.
      {"cannot keep the new token",
       Operation::Write,
       {200, tokenAnswer("access-1", "r")},
       "keychain write: Couldn't access platform secure storage: no bus",
       true},
      {"new token over the limit",
       std::nullopt,
       {200, tokenAnswer("access-1", tooLong)},
       "keychain write: Attribute 'secret' is longer than platform limit of 1280 chars",
       true},
      {"cannot delete the refused token",
       Operation::Delete,
       {401, ""},
       "keychain delete: Couldn't access platform secure storage: no bus",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store per case keeps a failure injected in one case out of the next.
    MemoryCredentialStore store;
    SessionServices services{auth_, store, generation_};
    ASSERT_TRUE(store_refresh_token(store, "refresh-0").ok());
    // From here the chosen operation fails with this error until it is cleared.
    if (c.failing) store.failWith(*c.failing, StoreError::noStorageAccess("no bus"));
    backend_.answer("/auth/refresh", c.reply);
    const auto before = backend_.requests().size();

    auto result = refresh_session(services);
    ASSERT_FALSE(result.ok()) << result.value();
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(backend_.requests().size() - before, c.sent ? 1u : 0u);
    // Clearing the injected failure first is needed; otherwise the read case could not check what
    // is left in the store.
    if (c.failing) store.failWith(*c.failing, std::nullopt);
    // In every case refresh-0 remains, whether the write failed, the new token was over the limit
    // or the delete failed.
    EXPECT_EQ(read_refresh_token(store).value(), "refresh-0");
  }
}

// Only the `AuthState` points at the endpoint that takes no requests; the store and generation are
// the fixture's own.
TEST_F(RefreshSession, AnUnreachableBackendIsANetworkFailureAndKeepsTheSession) {
  DeadEndpoint dead;
  AuthState offline(http_, dead.baseUrl());
  SessionServices services{offline, store_, generation_};
  storeToken("refresh-0");
  auto result = refresh_session(services);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("network: ", 0), 0u) << result.error();
  EXPECT_GT(result.error().size(), std::string("network: ").size());
  // The network error must not carry the token it tried to send.
  EXPECT_EQ(result.error().find("refresh-0"), std::string::npos);
  EXPECT_EQ(stored(), "refresh-0");
}

// A body cut off mid-string and a `refreshToken` given as an array: both fail, and neither error
// may echo any of the body.
TEST_F(RefreshSession, ParseErrorsNeverQuoteTheAnswer) {
  storeToken("refresh-0");
  for (const char* body :
       {R"({"data":{"tokens":{"accessToken":"secret-access","refreshToken":"secret-ref)",
        R"({"data":{"tokens":{"accessToken":"secret-access","refreshToken":["secret-ref"]}}})"}) {
    backend_.answer("/auth/refresh", Reply{200, body});
    auto result = refresh_session(services_);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().find("secret-"), std::string::npos) << result.error();
  }
}

}  // namespace
}  // namespace palvinor
