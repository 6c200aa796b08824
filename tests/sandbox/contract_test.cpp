/*
 * Drives the sandboxed HTTP server through its public contract. Each test builds a TestSandbox,
 * sends requests through its client and checks status codes and the JSON error envelope of message
 * and statusCode. The checks cover token checks, the body size cap, CORS answers and the response
 * helpers. Probe routes are plugged in through the sandbox's routes option, so the helpers can be
 * checked on their own. A token signed in one sandbox is refused by another.
 */
#include "http/contract.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "http/http_error.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// One refusal to provoke and the answer expected; message is json because field validation reports
// an array of per-field messages while other refusals report one string.
struct BadRequestCase {
  const char* name;
  const char* method;
  const char* path;
  std::string body;
  httplib::Headers headers;
  int status;
  json message;
};

TEST(Contract, RefusalsAreJsonErrorsWithAMessage) {
  const std::vector<BadRequestCase> cases = {
      {"no token", "GET", "/auth/me", "", {}, 401, "Unauthorized"},
      {"not a jwt", "GET", "/auth/me", "", {{"Authorization", "Bearer abc"}}, 401, "Unauthorized"},
      {"other scheme",
       "GET",
       "/auth/me",
       "",
       {{"Authorization", "Basic YTpi"}},
       401,
       "Unauthorized"},
      {"empty bearer", "GET", "/auth/me", "", {{"Authorization", "Bearer "}}, 401, "Unauthorized"},
      {"refresh without token", "GET", "/auth/refresh", "", {}, 401, "Unauthorized"},
      {"malformed json",
       "POST",
       "/auth/login/email",
       "{\"email\": ",
       {},
       400,
       "Malformed JSON in request body"},
      {"json array",
       "POST",
       "/auth/login/email",
       "[1]",
       {},
       400,
       "Request body must be a JSON object"},
      {"email of wrong type",
       "POST",
       "/auth/login/email",
       R"({"email": 5})",
       {},
       400,
       json::array({"email must be an email"})},
      {"not an address",
       "POST",
       "/auth/login/email",
       R"({"email": "owner@localhost"})",
       {},
       400,
       json::array({"email must be an email"})},
      {"every verify field wrong",
       "POST",
       "/auth/verify/email",
       R"({"email": "nobody", "otp": 246810})",
       {},
       400,
       json::array({"email must be an email", "otp must be a string"})},
      {"short code",
       "POST",
       "/auth/verify/email",
       R"({"email": "a@example.com", "otp": "12"})",
       {},
       400,
       json::array({"otp must be 6 digits"})},
      {"unknown path", "GET", "/nowhere", "", {}, 404, "Cannot GET /nowhere"},
      {"unknown method on a known path",
       "DELETE",
       "/auth/me",
       "",
       {},
       404,
       "Cannot DELETE /auth/me"},
  };
  // One sandbox serves every case, and no case signs in, so the cases do not depend on each
  // other's state.
  TestSandbox sandbox;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Request request;
    request.method = c.method;
    request.path = c.path;
    request.headers = c.headers;
    request.body = c.body;
    // Content-Type is set only when there is a body, so the malformed and array bodies still reach
    // the JSON parser while bodiless GETs carry no JSON header.
    if (!c.body.empty()) request.set_header("Content-Type", "application/json");
    auto client = sandbox.client();
    // send takes the hand-built Request, which lets a case use any method, such as DELETE, and raw
    // Authorization headers.
    auto result = client.send(request);
    // ASSERT ends the whole test on a transport failure, since every later line dereferences
    // result.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    // Refusals keep this Content-Type too, including the 401 and 404 answers.
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    const auto body = jsonOf(result);
    // Compared as json, so a string must match exactly and an array must match element by element,
    // in order.
    EXPECT_EQ(body["message"], c.message);
    EXPECT_EQ(body["statusCode"], c.status);
  }
}

TEST(Contract, TamperedOrForeignTokensAreRefused) {
  TestSandbox sandbox;
  const auto session = sandbox.signIn("owner@example.com");
  std::string tampered = session.accessToken;
  // Flips the last character between A and B, so the token keeps its length but its signature
  // segment no longer matches.
  tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
  EXPECT_EQ(sandbox.get("/auth/me", bearer(tampered))->status, 401);

  // Another sandbox run signs with another key.
  TestSandbox other;
  EXPECT_EQ(other.get("/auth/me", bearer(session.accessToken))->status, 401);
}

TEST(Contract, OversizedBodyIsRefusedWith413) {
  TestSandbox sandbox;
  // The body is kPayloadLimitBytes plus 1024 bytes, so only the size can cause the refusal; the
  // 413 still uses the JSON envelope.
  const std::string huge(kPayloadLimitBytes + 1024, ' ');
  auto result = sandbox.client().Post("/auth/login/email", huge, "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  EXPECT_EQ(jsonOf(result)["statusCode"], 413);
}

TEST(Contract, CorsAdmitsOnlyTheAppAndDevOrigins) {
  struct Case {
    const char* origin;
    bool allowed;
  };
  // The refused origins are near misses: a host that only begins with localhost, the dev port plus
  // one, and the literal origin null.
  const Case cases[] = {
      {"app://localhost", true},        {"http://127.0.0.1:9000", true},
      {"http://127.0.0.1:5000", true},  {"http://localhost:9000", true},
      {"https://evil.example", false},  {"app://localhost.evil.example", false},
      {"http://localhost:9001", false}, {"null", false},
  };
  TestSandbox sandbox;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    auto client = sandbox.client();
    auto preflight =
        client.Options("/auth/me", {{"Origin", c.origin},
                                    {"Access-Control-Request-Method", "GET"},
                                    {"Access-Control-Request-Headers", "authorization"}});
    ASSERT_TRUE(preflight);
    auto answer = client.Get("/auth/me", {{"Origin", c.origin}});
    ASSERT_TRUE(answer);
    // The unauthenticated GET is answered 401 whatever the origin; the origin only decides which
    // CORS headers are added.
    EXPECT_EQ(answer->status, 401);
    if (c.allowed) {
      EXPECT_EQ(preflight->status, 204);
      EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), c.origin);
      EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"),
                "GET, POST, PUT, PATCH, DELETE");
      EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"),
                "Authorization, Content-Type");
      // Errors must be readable by the page too.
      EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), c.origin);
    } else {
      // A refused preflight gets 403 and no allow header at all, so the browser blocks the
      // follow-up request.
      EXPECT_EQ(preflight->status, 403);
      EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
      EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin"));
    }
  }
}

// Routes as later areas will write them, to pin down the helpers' answers.
void addProbeRoutes(Router& router) {
  router.get("/probe/items", [](Context& context) {
    // Sort keys are mapped to column names; a sortBy outside this map, such as password, is
    // refused.
    const auto query = context.paging({{"createdAt", "created_at"}, {"name", "name"}});
    json docs = json::array();
    const std::int64_t total = 23;
    // Emits items from offset up to min(total, offset + limit) - 1; page 3 with limit 10 gives
    // offset 20 and items 20, 21 and 22.
    for (auto i = query.offset(); i < std::min(total, query.offset() + query.limit); ++i) {
      docs.push_back({{"n", i}});
    }
    return paged(docs, query, total);
  });
  router.get("/probe/items/:itemId/parts/:partId", [](Context& context) {
    return ok({{"item", context.param("itemId")}, {"part", context.param("partId")}}, "Found");
  });
  // Throws out of the handler to check that the server turns an unexpected exception into the 503
  // envelope.
  router.get("/probe/crash", [](Context&) -> Reply { throw std::runtime_error("boom"); });
  router.post("/probe/created", [](Context& context) { return created(context.body()); });
}

TEST(Contract, HelpersAnswerInTheEnvelope) {
  TestSandbox sandbox({.routes = addProbeRoutes});

  // 23 items at 10 per page give 3 pages, so page 3 is the last one: it has no next page and does
  // have a previous one.
  auto page = sandbox.get("/probe/items?page=3&limit=10&sortBy=name&sortOrder=asc");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200) << page->body;
  const auto data = jsonOf(page)["data"];
  EXPECT_EQ(data["docs"].size(), 3u);
  EXPECT_EQ(data["pagination"], (json{{"totalDocs", 23},
                                      {"total", 23},
                                      {"limit", 10},
                                      {"page", 3},
                                      {"totalPages", 3},
                                      {"hasNextPage", false},
                                      {"hasPrevPage", true}}));

  // Each of the four parameters is invalid, and four messages show that every failure is reported,
  // not only the first.
  auto badPage = sandbox.get("/probe/items?page=0&limit=500&sortBy=password&sortOrder=up");
  EXPECT_EQ(badPage->status, 400);
  EXPECT_EQ(jsonOf(badPage)["message"].size(), 4u);

  auto params = sandbox.get("/probe/items/abc/parts/7");
  // Path parameters come back as strings, so the part is "7", not 7.
  EXPECT_EQ(jsonOf(params),
            (json{{"data", {{"item", "abc"}, {"part", "7"}}}, {"message", "Found"}}));

  auto crash = sandbox.get("/probe/crash");
  EXPECT_EQ(crash->status, 503);
  // The generic message replaces the exception text "boom".
  EXPECT_EQ(jsonOf(crash)["message"], "Service temporarily unavailable");

  auto made = sandbox.postJson("/probe/created", {{"x", 1}});
  EXPECT_EQ(made->status, 201);
  EXPECT_EQ(jsonOf(made)["data"], (json{{"x", 1}}));
}

}  // namespace
}  // namespace palvinor::sandbox::testing
