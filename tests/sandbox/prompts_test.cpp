/*
 * Exercises how a chatbot's reply is worded and charged. replyVoice and voiced are checked
 * directly against a table of instructions. A fixture drives a fresh TestSandbox over HTTP as the
 * signed-in owner, reusing one bearer token for every call. Through it the tests create, activate,
 * edit and delete saved prompts, switch the bot's model and text prompt, and stream answers.
 * answer() opens a new conversation for each question, stitches the streamed pieces back into one
 * text, and can report how many citations the closing event carried.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "chatbots/ai_models.hpp"
#include "prompts/reply_voice.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// Each row pairs a model's habitual opening with an instruction. Only a quoted opening or closing
// cue in the instruction replaces the voice, matched in any case and with straight or curly
// quotes. Without such a cue the model's opening is kept. A brevity cue such as "concise" cuts
// citations from three to one, but only as a whole word, so "Debriefing" keeps three.
TEST(ReplyVoice, FollowsTheInstructionsItKnowsAndElseTheModel) {
  struct Case {
    const char* why;
    const char* modelOpening;
    const char* instruction;
    ReplyVoice expected;
  };
  const std::vector<Case> cases = {
      {"no instruction: the model's habit", "Sure!", "", {"Sure!", "", 3}},
      {"an instruction without cues", "", "Be polite and helpful.", {"", "", 3}},
      {"opening and closing, any case",
       "Sure!",
       "START every answer with \"Ahoy!\"\nThen be kind. end each reply with \"Cheers.\"",
       {"Ahoy!", "Cheers.", 3}},
      {"curly quotes",
       "",
       "Begin all responses with \u201CHello there\u201D",
       {"Hello there", "", 3}},
      {"brief answers", "In short:", "Keep it concise.", {"In short:", "", 1}},
      {"a word that only contains brief", "", "Debriefing notes follow.", {"", "", 3}},
      {"an unquoted opening is not a cue", "", "Start every answer with a smile", {"", "", 3}},
  };
  for (const auto& c : cases) {
    // Labels any failure with the row's reason, so a failing case can be told apart inside the
    // loop.
    SCOPED_TRACE(c.why);
    const auto voice = replyVoice(c.modelOpening, c.instruction);
    EXPECT_EQ(voice.opening, c.expected.opening);
    EXPECT_EQ(voice.closing, c.expected.closing);
    EXPECT_EQ(voice.maxCitations, c.expected.maxCitations);
  }
  // voiced joins opening, text and closing with single spaces. An empty voice returns the text
  // unchanged, with no stray spaces.
  EXPECT_EQ(voiced({"Ahoy!", "Cheers.", 3}, "Refunds take 5 days [1]."),
            "Ahoy! Refunds take 5 days [1]. Cheers.");
  EXPECT_EQ(voiced({}, "Plain."), "Plain.");
}

// Each test gets its own sandbox, so prompts, model choice and credit use never leak between
// tests.
class Prompts : public ::testing::Test {
 protected:
  // token is initialised from sandbox in the initialiser list, which works only because sandbox is
  // declared before token: members are built in declaration order.
  Prompts() : token(sandbox.signIn("owner@example.com").accessToken) {}

  // Returns the raw result so callers can check the status of refused edits as well as accepted
  // ones.
  httplib::Result patch(const std::string& path, const json& body) {
    return sandbox.client().Patch(path, bearer(token), body.dump(), "application/json");
  }

  json chatbot() {
    // Reads data.chatbot from the bot's GET reply; the tests watch its aiPromptId to see which
    // prompt is active.
    return jsonOf(sandbox.get("/chatbot/" + kBot, bearer(token)))["data"]["chatbot"];
  }

  // kind is the path segment, "system" or "custom". The query fetches up to 100 of this bot's
  // prompts, newest first, which is why the tests read [0] as the most recent.
  json list(const std::string& kind) {
    return jsonOf(sandbox.get("/ai-prompts/" + kind +
                                  "?page=1&limit=100&sortBy=createdAt&"
                                  "sortOrder=desc&chatbotId=" +
                                  kBot,
                              bearer(token)))["data"]["docs"];
  }

  std::string createPrompt(const std::string& name, const std::string& text, bool active) {
    auto r = sandbox.postJson(
        "/ai-prompts",
        {{"name", name}, {"prompt", text}, {"chatbotId", kBot}, {"isActive", active}},
        bearer(token));
    EXPECT_EQ(r->status, 201) << r->body;
    // A failed create shows up as a failed expectation, and the id then comes back empty rather
    // than throwing.
    return jsonOf(r)["data"]["prompt"].value("id", "");
  }

  // The whole answer to a question in a new conversation.
  std::string answer(const std::string& question, std::size_t* citations = nullptr) {
    // Every call opens its own conversation and takes its id from data.conversation.id before
    // streaming.
    auto conversation = sandbox.postJson("/conversations", {{"chatbotId", kBot}}, bearer(token));
    const auto id = jsonOf(conversation)["data"]["conversation"].value("id", "");
    auto headers = bearer(token);
    headers.emplace("X-Sandbox-Piece-Ms", "0");
    auto r = sandbox.client().Post("/chatbot/" + kBot + "/message-stream", headers,
                                   json{{"message", question}, {"conversationId", id}}.dump(),
                                   "application/json");
    EXPECT_EQ(r->status, 200) << r->body;
    std::string text;
    // The stream body holds one JSON event per line. Blank lines are skipped, content is appended
    // in arrival order, and the event flagged isComplete supplies the citation count when the
    // caller passed a pointer.
    std::istringstream lines(r->body);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      const auto event = json::parse(line);
      text += event.value("content", "");
      if (citations && event.value("isComplete", false)) *citations = event["citations"].size();
    }
    return text;
  }

  const std::string kBot = kAcmeSupportChatbotId;
  TestSandbox sandbox;
  std::string token;
};

TEST_F(Prompts, ActivatingAPromptNamesItOnTheBotAndSystemPromptsNeverChange) {
  // The seeded system prompts must exist, and every one is typed SYSTEM_GENERATED.
  const auto system = list("system");
  ASSERT_FALSE(system.empty());
  for (const auto& prompt : system) EXPECT_EQ(prompt["type"], "SYSTEM_GENERATED");
  const std::string systemId = system[0]["id"];

  const auto older = createPrompt("Older", "Be kind.", false);
  // The name is sent with surrounding spaces and is expected back trimmed. Creating the prompt
  // active makes it the bot's aiPromptId at once.
  const auto custom = createPrompt("  Support tone  ", "Be brief.", true);
  EXPECT_EQ(chatbot()["aiPromptId"], custom);
  const auto mine = list("custom");
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0]["id"], custom);  // newest first
  EXPECT_EQ(mine[0]["name"], "Support tone");
  EXPECT_TRUE(mine[0]["isActive"]);
  EXPECT_FALSE(mine[1]["isActive"]);

  // Activating a system prompt carries chatbotId in the body; without it the request is refused
  // with 400, as the next test shows.
  EXPECT_EQ(patch("/ai-prompts/" + systemId, {{"isActive", true}, {"chatbotId", kBot}})->status,
            200);
  EXPECT_EQ(chatbot()["aiPromptId"], systemId);
  // A system prompt's text can be neither changed nor deleted: both get 403, and the listed text
  // stays as first read.
  const auto changed =
      patch("/ai-prompts/" + systemId, {{"prompt", "Be rude."}, {"chatbotId", kBot}});
  EXPECT_EQ(changed->status, 403);
  EXPECT_EQ(list("system")[0]["prompt"], system[0]["prompt"]);
  EXPECT_EQ(sandbox.client().Delete("/ai-prompts/" + systemId, bearer(token))->status, 403);

  // A custom prompt can be edited and re-activated in one PATCH without naming the bot.
  EXPECT_EQ(patch("/ai-prompts/" + custom, {{"prompt", "Be briefer."}, {"isActive", true}})->status,
            200);
  EXPECT_EQ(chatbot()["aiPromptId"], custom);
  EXPECT_EQ(list("custom")[0]["prompt"], "Be briefer.");
  // Switching off a prompt that is not the active one leaves the active one alone.
  EXPECT_EQ(patch("/ai-prompts/" + older, {{"isActive", false}})->status, 200);
  EXPECT_EQ(chatbot()["aiPromptId"], custom);
  // Switching off the active prompt clears the bot's aiPromptId to null rather than choosing
  // another.
  EXPECT_EQ(patch("/ai-prompts/" + custom, {{"isActive", false}})->status, 200);
  EXPECT_TRUE(chatbot()["aiPromptId"].is_null());

  // Deleting the active prompt leaves the bot without one rather than pointing at nothing.
  EXPECT_EQ(patch("/ai-prompts/" + older, {{"isActive", true}})->status, 200);
  // The custom list then holds one prompt: the deleted one is gone and the renamed one remains.
  EXPECT_EQ(sandbox.client().Delete("/ai-prompts/" + older, bearer(token))->status, 200);
  EXPECT_TRUE(chatbot()["aiPromptId"].is_null());
  EXPECT_EQ(list("custom").size(), 1u);
}

TEST_F(Prompts, RefusesBrokenRequests) {
  struct Case {
    const char* why;
    std::string method;
    std::string path;
    json body;
    int status;
  };
  // Created inactive, so the bot has no active prompt. The final check then shows that none of the
  // refused requests activated anything.
  const auto custom = createPrompt("Mine", "Be kind.", false);
  // Each row holds a request that must be refused, with the status expected. An id that belongs to
  // no prompt gets 404, and so does a percent-encoded path that is not an id at all.
  const std::vector<Case> cases = {
      {"blank name",
       "POST",
       "/ai-prompts",
       {{"name", " "}, {"prompt", "x"}, {"chatbotId", kBot}},
       400},
      {"blank prompt",
       "POST",
       "/ai-prompts",
       {{"name", "A"}, {"prompt", "\n"}, {"chatbotId", kBot}},
       400},
      {"no bot", "POST", "/ai-prompts", {{"name", "A"}, {"prompt", "x"}}, 400},
      {"blank new text", "PATCH", "/ai-prompts/" + custom, {{"prompt", "  "}}, 400},
      {"another bot's id",
       "PATCH",
       "/ai-prompts/" + custom,
       {{"isActive", true}, {"chatbotId", kNimbusSalesChatbotId}},
       400},
      {"system prompt without a bot",
       "PATCH",
       "/ai-prompts/" + list("system")[0].value("id", ""),
       {{"isActive", true}},
       400},
      {"unknown prompt",
       "PATCH",
       "/ai-prompts/aaaaaaaaaaaaaaaaaaaaaaaa",
       {{"isActive", true}},
       404},
      {"not an id", "DELETE", "/ai-prompts/..%2F..", json::object(), 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Any method other than POST or PATCH is sent as DELETE.
    auto r = c.method == "POST"    ? sandbox.postJson(c.path, c.body, bearer(token))
             : c.method == "PATCH" ? patch(c.path, c.body)
                                   : sandbox.client().Delete(c.path, bearer(token));
    // Stops the row when no response arrived at all, before r is dereferenced.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
  }
  EXPECT_TRUE(chatbot()["aiPromptId"].is_null());
}

TEST_F(Prompts, TheModelAndThePromptWordTheAnswerAndTheModelSetsItsPrice) {
  const std::string question = "How long do refunds take?";
  // Baseline answer from the bot's seeded model, used to build every later expectation.
  const auto plain = answer(question);
  ASSERT_FALSE(plain.empty());

  // Takes the second entry of aiModels(); its replyOpening and messageCredit drive the
  // expectations below.
  const auto* gpt4o = &aiModels().at(1);
  ASSERT_EQ(patch("/chatbot/" + kBot + "/ai-model", {{"aiModelId", gpt4o->id}})->status, 200);
  // The new model only prefixes its opening and a space; the rest of the answer is unchanged.
  EXPECT_EQ(answer(question), std::string(gpt4o->replyOpening) + " " + plain);

  // The text prompt counts while no saved prompt is active; an active one wins over it.
  ASSERT_EQ(patch("/chatbot/" + kBot + "/text-prompt",
                  {{"textPrompt", "End every answer with \"Anything else?\""}})
                ->status,
            200);
  // The text prompt's quoted closing is appended after a space, while the model's opening stays.
  EXPECT_EQ(answer(question), std::string(gpt4o->replyOpening) + " " + plain + " Anything else?");
  // The active saved prompt replaces the text prompt. Its quoted opening displaces the model's,
  // the text prompt's closing disappears, and "brief" limits the answer to one citation, so no [2]
  // marker appears.
  createPrompt("Pirate", "Start every answer with \"Ahoy!\" and keep it brief.", true);
  std::size_t citations = 0;
  const auto pirate = answer(question, &citations);
  EXPECT_TRUE(pirate.starts_with("Ahoy! ")) << pirate;
  EXPECT_EQ(pirate.find("Anything else?"), std::string::npos);
  EXPECT_EQ(citations, 1u);
  EXPECT_EQ(pirate.find("[2]"), std::string::npos);
}

TEST_F(Prompts, EachAnswerCostsItsModelsCreditsAndStopsWhenTheyRunOut) {
  // Reads the bot's used count from the message-allocation analytics. If the bot is missing it
  // records a failure and returns -1, so later comparisons also fail.
  const auto used = [this] {
    const auto allocation =
        jsonOf(sandbox.get("/chatbot/analytics/message-allocation", bearer(token)));
    for (const auto& bot : allocation["data"]["bots"]) {
      if (bot["id"] == kBot) return bot["used"].get<std::int64_t>();
    }
    ADD_FAILURE() << "no allocation for the bot";
    return std::int64_t{-1};
  };
  const auto& gpt4o = aiModels().at(1);
  ASSERT_EQ(patch("/chatbot/" + kBot + "/ai-model", {{"aiModelId", gpt4o.id}})->status, 200);
  const auto before = used();
  answer("How long do refunds take?");
  // One answer adds exactly the model's messageCredit to the bot's usage.
  EXPECT_EQ(used(), before + gpt4o.messageCredit);

  // One credit short of another answer: refused before anything streams or is stored.
  ASSERT_EQ(patch("/chatbot/" + kBot + "/chat-limit",
                  {{"chatLimit", before + gpt4o.messageCredit + gpt4o.messageCredit - 1}})
                ->status,
            200);
  auto conversation = sandbox.postJson("/conversations", {{"chatbotId", kBot}}, bearer(token));
  const auto id = jsonOf(conversation)["data"]["conversation"].value("id", "");
  auto refused = sandbox.postJson("/chatbot/" + kBot + "/message-stream",
                                  {{"message", "Hello?"}, {"conversationId", id}}, bearer(token));
  // The refusal arrives as an ordinary 400 with a message, and usage stays where it was, so
  // nothing was charged.
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(jsonOf(refused).value("message", "").find("Not enough message credits"),
            std::string::npos);
  EXPECT_EQ(used(), before + gpt4o.messageCredit);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
