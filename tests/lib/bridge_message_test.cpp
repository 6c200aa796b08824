/*
 * Checks that parseBridgeMessageText turns JSON text into a variant holding InvokeMessage,
 * ShellServiceMessage or MalformedMessage, with the "kind" field choosing the alternative. The
 * first test walks well-formed invoke and shell messages; the second feeds a list of broken inputs
 * and requires each to come back as MalformedMessage.
 */
#include "lib/bridge_message.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

TEST(BridgeMessage, ReadsInvocationsAndShellRequests) {
  auto invoke =
      parseBridgeMessageText(R"({"kind":"invoke","cmd":"verify_otp","args":{"email":"a"}})");
  ASSERT_TRUE(std::holds_alternative<InvokeMessage>(invoke));
  EXPECT_EQ(std::get<InvokeMessage>(invoke).command, "verify_otp");
  EXPECT_EQ(std::get<InvokeMessage>(invoke).args["email"], "a");

  auto noArgs = parseBridgeMessageText(R"({"kind":"invoke","cmd":"has_session"})");
  ASSERT_TRUE(std::holds_alternative<InvokeMessage>(noArgs));
  // When "args" is missing, the message still carries an empty object rather than null.
  EXPECT_TRUE(std::get<InvokeMessage>(noArgs).args.is_object());

  // A shell message with null args is accepted; only "op" is read here.
  auto shell = parseBridgeMessageText(R"({"kind":"shell","op":"window.minimize","args":null})");
  ASSERT_TRUE(std::holds_alternative<ShellServiceMessage>(shell));
  EXPECT_EQ(std::get<ShellServiceMessage>(shell).operation, "window.minimize");
}

TEST(BridgeMessage, RefusesMalformedMessages) {
  // The cases cover empty and non-JSON text, JSON that is not an object, a missing or non-string
  // kind, a missing, empty or non-string cmd, args that are an array or a string, a shell message
  // without op, an unknown kind, and text cut off before its closing brace.
  const char* malformed[] = {
      "",
      "not json",
      "[1,2]",
      "null",
      R"({"cmd":"has_session"})",
      R"({"kind":7,"cmd":"x"})",
      R"({"kind":"invoke"})",
      R"({"kind":"invoke","cmd":""})",
      R"({"kind":"invoke","cmd":["x"]})",
      R"({"kind":"invoke","cmd":"x","args":[1]})",
      R"({"kind":"invoke","cmd":"x","args":"a=b"})",
      R"({"kind":"shell"})",
      R"({"kind":"other","cmd":"x"})",
      "{\"kind\":\"invoke\",\"cmd\":\"x\"",
  };
  for (const char* text : malformed) {
    auto parsed = parseBridgeMessageText(text);
    EXPECT_TRUE(std::holds_alternative<MalformedMessage>(parsed)) << text;
  }
}

}  // namespace
}  // namespace palvinor
