/*
 * Tests the gate between a page's posted messages and the app. admitBridgeMessage takes the app's
 * origin forms, the address of the document that posted, the posted envelope and the expected
 * token. It returns either an admitted message, which carries the envelope's message, or a refusal
 * with a reason. A message is admitted only when the document is an app page and the envelope
 * carries exactly the expected token as a string. newBridgeToken makes those tokens.
 */
#include "lib/bridge_admission.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

using Json = nlohmann::json;

TEST(BridgeAdmission, AnswersOnlyTheAppPagesOwnScript) {
  // 64 characters, the same length newBridgeToken produces.
  const std::string token(64, 'a');
  const Json message = {{"kind", "invoke"}, {"cmd", "get_session"}};
  struct Case {
    const char* name;
    std::string documentUrl;
    Json envelope;
    bool admitted;
  };
  const Case cases[] = {
      {"the app page",
       "app://localhost/index.html",
       {{"token", token}, {"message", message}},
       true},
      {"another path of the app",
       "app://localhost/x?y#z",
       {{"token", token}, {"message", 1}},
       true},
      // A subframe, or a script in another world, posts to the same handler
      // but cannot read the token.
      {"no token", "app://localhost/index.html", {{"message", message}}, false},
      {"a bare message", "app://localhost/index.html", message, false},
      {"a wrong token",
       "app://localhost/index.html",
       {{"token", std::string(63, 'a') + "b"}, {"message", message}},
       false},
      {"a prefix of the token",
       "app://localhost/index.html",
       {{"token", token.substr(0, 32)}, {"message", message}},
       false},
      {"a token that is not a string",
       "app://localhost/index.html",
       {{"token", 1}, {"message", message}},
       false},
      {"not an object", "app://localhost/index.html", Json("text"), false},
      {"null", "app://localhost/index.html", Json(nullptr), false},
      // The token is only ever in the app's page; another document showing
      // in the view is refused whatever it sends.
      {"another app host",
       "app://evil/index.html",
       {{"token", token}, {"message", message}},
       false},
      {"another port",
       "app://localhost:1/index.html",
       {{"token", token}, {"message", message}},
       false},
      {"a web page",
       "https://localhost/index.html",
       {{"token", token}, {"message", message}},
       false},
      {"about:blank", "about:blank", {{"token", token}, {"message", message}}, false},
      {"no document", "", {{"token", token}, {"message", message}}, false},
  };
  // An admitted message must equal the envelope's message exactly; whatever it holds, even the
  // number 1, is passed on unchecked. Every refusal must give a reason.
  for (const auto& c : cases) {
    auto admission = admitBridgeMessage(linuxAppOriginForms(), c.documentUrl, c.envelope, token);
    auto* admitted = std::get_if<AdmittedBridgeMessage>(&admission);
    EXPECT_EQ(admitted != nullptr, c.admitted) << c.name;
    if (admitted) {
      EXPECT_EQ(admitted->message, c.envelope["message"]) << c.name;
    } else {
      EXPECT_FALSE(std::get<RefusedBridgeMessage>(admission).reason.empty()) << c.name;
    }
  }
}

// An empty expected token refuses even an envelope whose token is also empty.
TEST(BridgeAdmission, AnEmptyTokenAdmitsNothing) {
  auto admission = admitBridgeMessage(linuxAppOriginForms(), "app://localhost/index.html",
                                      {{"token", ""}, {"message", 1}}, "");
  EXPECT_TRUE(std::holds_alternative<RefusedBridgeMessage>(admission));
}

TEST(BridgeAdmission, AMissingMessageReachesTheParserAsNull) {
  // The parser then refuses it as malformed, with the page's usual error.
  const std::string token(64, 'f');
  // The envelope has a token but no message member, and is still admitted with a null message.
  auto admission =
      admitBridgeMessage(linuxAppOriginForms(), "app://localhost/", {{"token", token}}, token);
  ASSERT_TRUE(std::holds_alternative<AdmittedBridgeMessage>(admission));
  EXPECT_TRUE(std::get<AdmittedBridgeMessage>(admission).message.is_null());
}

// Each token is 64 lowercase hexadecimal characters, and two calls in a row give different tokens.
TEST(BridgeToken, IsLongAndFreshPerCall) {
  const auto first = newBridgeToken();
  const auto second = newBridgeToken();
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace palvinor
