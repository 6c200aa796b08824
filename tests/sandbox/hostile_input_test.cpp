/*
 * Sends malformed, oversized and control-character requests to a signed-in sandbox and checks that
 * each is refused with a 4xx while the server keeps answering. The HostileInput fixture signs in
 * an owner. Its get and post build request templates, and send swaps the HOST and TOKEN
 * placeholders for real values, so each case differs from a valid request only in the part under
 * test. Further tests check that a refusal has the JSON error shape and that a stored file with
 * invalid UTF-8 still streams a complete reply.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "knowledge/demo_knowledge.hpp"
#include "support/raw_http.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// Replaces every `from` in `text`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // The next search starts after the inserted text, so a `to` that contains `from` is not replaced
  // again; replacing "a" with "aa" in "a" stops at "aa".
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class HostileInput : public ::testing::Test {
 protected:
  // sandbox is declared before token, so it is already constructed when signIn runs here.
  HostileInput() : token(sandbox.signIn("owner@example.com").accessToken) {}

  // A raw request; HOST and TOKEN in it stand for the sandbox's own host and an owner's
  // access token, so each case breaks exactly one thing.
  std::optional<std::string> send(const std::string& request) {
    const auto host = "127.0.0.1:" + std::to_string(sandbox.port());
    // The port and token exist only once the fixture is built, so the placeholders are filled at
    // send time.
    return exchangeRaw(sandbox.port(), replaced(replaced(request, "HOST", host), "TOKEN", token));
  }

  // Content-Length is the body's byte count, so bodies with NUL or high bytes are framed exactly,
  // and Connection: close ends the exchange after one response.
  static std::string post(const std::string& path, const std::string& body,
                          const std::string& type = "application/json",
                          const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: HOST\r\nAuthorization: Bearer TOKEN\r\n" +
           extraHeaders + "Connection: close\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  // authorization replaces the whole header value, letting a case send a broken bearer while the
  // default keeps the TOKEN placeholder.
  static std::string get(const std::string& target, const std::string& extraHeaders = "",
                         const std::string& authorization = "Bearer TOKEN") {
    return "GET " + target + " HTTP/1.1\r\nHost: HOST\r\nAuthorization: " + authorization + "\r\n" +
           extraHeaders + "Connection: close\r\n\r\n";
  }

  TestSandbox sandbox;
  std::string token;
};

TEST_F(HostileInput, OddBytesAreRefusedAndTheSandboxKeepsServing) {
  // 100,000 opening brackets followed by as many closing ones make well-formed JSON nested 100,000
  // levels deep.
  const std::string nested = std::string(100'000, '[') + std::string(100'000, ']');
  // A multipart body with boundary b, where both the file name and the conversationId field carry
  // invalid UTF-8.
  const std::string multipartBody =
      "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a\xff.txt\"\r\n"
      "Content-Type: text/plain\r\n\r\nhello\r\n"
      "--b\r\nContent-Disposition: form-data; name=\"conversationId\"\r\n\r\nx\xfe\r\n--b--\r\n";
  // The NUL-in-header case uses an "s literal so the zero byte stays in the std::string; a plain
  // char pointer would end there.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"raw invalid UTF-8 in the path", get("/nowhere/\xff\xfe")},
      {"percent-encoded invalid UTF-8 in the path", get("/nowhere/%ff%c0%af")},
      {"invalid UTF-8 in a route parameter", get("/chatbot/%ff")},
      {"overlong slash in the path", get("/chatbot/%c0%af")},
      {"surrogate in the path", get("/nowhere/%ed%a0%80")},
      {"NUL in the path", get("/nowhere/a%00b")},
      {"escape sequence in the path", get("/nowhere/%1b[31mred%1b[0m")},
      {"newline in the path", get("/nowhere/a%0d%0aX-Injected:%20yes")},
      {"invalid UTF-8 in a query value", get("/chatbot?sortBy=%ff")},
      {"invalid UTF-8 in a query key", get("/chatbot?%ff=1")},
      {"escape sequence in a query value", get("/chatbot?sortBy=%1b[2J")},
      {"invalid UTF-8 in a header", get("/auth/me", "X-Note: caf\xe9\r\n")},
      {"invalid UTF-8 in the token", get("/auth/me", "", "Bearer \xff\xfe")},
      {"NUL in a header", get("/auth/me", "X-Note: a\0b\r\n"s)},
      {"escape sequence in a stream knob",
       post("/chatbot/" + kDemoChatbot + "/message-stream", R"({"message":"hi"})",
            "application/json", "X-Sandbox-Error-Event: \x1b[31m\r\n")},
      {"100 KB header value", get("/auth/me", "X-Big: " + std::string(100'000, 'a') + "\r\n")},
      {"100 KB path", get("/" + std::string(100'000, 'a'))},
      {"invalid UTF-8 in a JSON body",
       post("/auth/login/email", "{\"email\":\"\xff@example.com\"}")},
      {"lone surrogate escape in a JSON body",
       post("/auth/login/email", R"({"email":"\ud800@example.com"})")},
      {"huge JSON number", post("/auth/login/email", R"({"email":1e99999})")},
      {"huge JSON integer", post("/chatbot", R"({"name":"x","chatLimit":1e300})")},
      {"huge integer limit", post("/chatbot", R"({"name":"x","chatLimit":99999999999999999999})")},
      {"deeply nested array", post("/auth/login/email", nested)},
      {"date past the clock's range",
       get("/conversations?chatbotId=" + kDemoChatbot + "&endDate=2423-02-01T10:00:00.000Z")},
      {"date before the clock's range",
       get("/leads?chatbotId=" + kDemoChatbot + "&startDate=0001-01-01")},
      {"invalid UTF-8 in a multipart file name and field",
       post("/chatbot/" + kDemoChatbot + "/chat-documents/upload", multipartBody,
            "multipart/form-data; boundary=b")},
      {"invalid UTF-8 in the method", "G\xffT / HTTP/1.1\r\nHost: HOST\r\n\r\n"},
      {"no request line", "\r\n\r\n"},
  };
  for (const auto& [name, request] : cases) {
    SCOPED_TRACE(name);
    const auto answer = send(request);
    ASSERT_TRUE(answer) << "no answer";
    const int status = statusOf(*answer);
    // Any status from 400 to 499 passes, because the test asks only that the request be refused as
    // a client error, not that it cause a server error.
    EXPECT_GE(status, 400) << answer->substr(0, 300);
    EXPECT_LT(status, 500) << answer->substr(0, 300);

    // After every case, a plain signed-in request must still get 200, showing that the previous
    // input neither stopped the server nor broke the session.
    const auto me = send(get("/auth/me"));
    ASSERT_TRUE(me) << "the sandbox stopped answering";
    EXPECT_EQ(statusOf(*me), 200);
  }
}

TEST_F(HostileInput, RefusalsOfOddTextAreContractErrors) {
  // Invalid UTF-8 in an unknown path must be refused with a 400 whose body has the statusCode,
  // error and message fields.
  const auto answer = send(get("/nowhere/%ff"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(statusOf(*answer), 400);
  const auto body = json::parse(bodyOf(*answer), nullptr, false);
  EXPECT_EQ(body["statusCode"], 400);
  EXPECT_EQ(body["error"], "Bad Request");
  EXPECT_TRUE(body["message"].is_string());
}

TEST_F(HostileInput, AStoredDocumentThatIsNotUtf8StillStreamsAReply) {
  // The conversation is created first because the upload names it in its conversationId field.
  auto r = sandbox.postJson("/conversations", {{"chatbotId", kDemoChatbot}}, bearer(token));
  const std::string conversation = jsonOf(r)["data"]["conversation"].value("id", "");
  httplib::MultipartFormDataItems items = {
      {"file", "Loyalty program. Members collect st\xe4rs per dollar.\xff", "loyalty.txt",
       "text/plain"},
      {"conversationId", conversation, "", ""}};
  auto uploaded = sandbox.client().Post("/chatbot/" + kDemoChatbot + "/chat-documents/upload",
                                        bearer(token), items);
  ASSERT_TRUE(uploaded);
  ASSERT_EQ(uploaded->status, 201) << uploaded->body;
  // Nine seconds is past the 6000 ms at which trainingStatusAfter reports COMPLETED, so the
  // uploaded text can take part in the reply.
  sandbox.clock().advance(std::chrono::seconds(9));

  auto headers = bearer(token);
  // A per-piece delay of 0 keeps the test from waiting on the stream's pacing.
  headers.emplace("X-Sandbox-Piece-Ms", "0");
  auto reply = sandbox.client().Post(
      "/chatbot/" + kDemoChatbot + "/message-stream", headers,
      json{{"message", "How do members collect loyalty stars?"}, {"conversationId", conversation}}
          .dump(),
      "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  // The body is one JSON event per line, and only the last non-empty line is kept; it must say
  // isComplete true.
  std::istringstream lines(reply->body);
  json last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) last = json::parse(line, nullptr, false);
  }
  EXPECT_EQ(last.value("isComplete", false), true) << reply->body;
  // The sandbox still serves a signed-in request after streaming from the undecodable document.
  EXPECT_EQ(sandbox.get("/auth/me", bearer(token))->status, 200);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
