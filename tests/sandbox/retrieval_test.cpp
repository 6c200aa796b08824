/*
 * Checks retrieval and reply composition against the demo knowledge seeded into an in-memory
 * database. LexicalIndex, bestSentence and streamPieces are also checked on small inputs. Each
 * fixture test reads passages by chatbot id and hands them to composeReply. The first citation is
 * then compared with the expected source and page, and the text with the expected phrase.
 */
#include "knowledge/retrieval.hpp"

#include <gtest/gtest.h>

#include "conversations/reply_composer.hpp"
#include "db/database.hpp"
#include "knowledge/demo_knowledge.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {
namespace {

struct QuestionCase {
  const char* question;
  const char* expectedSource;  // part of the first citation's source
  int expectedPage;            // 0 when the source has no pages
  const char* expectedPhrase;  // must be in the answer
};

class DemoRetrieval : public ::testing::Test {
 protected:
  // db is declared before knowledge, so it exists when KnowledgeStore is built on it. Seeding
  // happens once per test, with the current time.
  DemoRetrieval() : db(":memory:"), knowledge(db) {
    seedDemoKnowledge(knowledge, std::chrono::system_clock::now());
  }
  Database db;
  KnowledgeStore knowledge;
};

TEST_F(DemoRetrieval, AnswersFromThePassageThatHoldsTheAnswer) {
  const std::vector<QuestionCase> cases = {
      {"How long do refunds take?", "Return-Policy.pdf", 3, "5 to 7 business days"},
      {"Can I return opened headphones?", "Return-Policy.pdf", 2, "only be exchanged"},
      {"How much does express shipping cost?", "/help/shipping", 0, "$12.99"},
      {"What are your support hours on Saturday?", "Q&A: What are your support hours?", 0,
       "10 am to 4 pm"},
      {"Does the warranty cover water damage?", "Warranty-Guide.pdf", 1, "water damage"},
  };
  // The bot's passages are read once and shared by every question.
  const auto passages = knowledge.passages(kAcmeSupportChatbotId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const auto reply = composeReply(c.question, passages);
    ASSERT_FALSE(reply.citations.empty());
    const auto& first = reply.citations.front();
    // Matches part of the source, since a citation may name a file, a path or a Q&A heading.
    EXPECT_NE(first["source"].get<std::string>().find(c.expectedSource), std::string::npos)
        << first.dump();
    // Citations without pages lack pageStart and are read as 0, matching cases whose source has no
    // pages.
    EXPECT_EQ(first.value("pageStart", 0), c.expectedPage);
    EXPECT_NE(reply.text.find(c.expectedPhrase), std::string::npos) << reply.text;
    // The answer must cite its first source with the marker [1].
    EXPECT_NE(reply.text.find("[1]"), std::string::npos);
  }
}

TEST_F(DemoRetrieval, KeepsChatbotsApartAndAdmitsWhenNothingMatches) {
  // The HR bot knows nothing about shipping.
  const auto reply =
      composeReply("How much does express shipping cost?", knowledge.passages(kHarborHrChatbotId));
  // With another bot's passages the question finds no match and gets the fixed not-found reply
  // instead of a borrowed answer.
  EXPECT_TRUE(reply.citations.empty());
  EXPECT_EQ(reply.text, kNothingFoundReply);
  // An id that belongs to no bot yields no passages.
  EXPECT_TRUE(knowledge.passages("0123456789abcdef01234567").empty());
}

TEST(Retrieval, RanksByTermWeightAndLength) {
  // Documents are identified by their position in this list, which is what hits[i].index reports.
  const LexicalIndex index({"the cat sat on the mat", "dogs chase cats in the garden every day",
                            "a garden of roses", "nothing relevant here"});
  const auto hits = index.search("garden cats", 5);
  // Three documents match a query term, and the one holding both terms ranks first.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].index, 1u);  // both terms
  EXPECT_TRUE(index.search("zebra", 5).empty());
  EXPECT_TRUE(index.search("the of and", 5).empty());  // stop words only
}

TEST(Retrieval, PicksTheSentenceThatMatchesTheQuestion) {
  // The sentence sharing most words with the question wins and keeps its own closing "!".
  EXPECT_EQ(bestSentence("Shipping is free. Returns take 30 days! Call us anytime.",
                         "how many days for returns"),
            "Returns take 30 days!");
}

TEST(ReplyComposer, StreamPiecesRebuildTheAnswerWithoutSplittingCharacters) {
  // Mixes multi-byte UTF-8 characters into the text so that some split points fall inside
  // characters.
  const std::string text = "Größe und Preis: 12 € pro Monat — café déjà vu [1]";
  const auto pieces = streamPieces(text);
  std::string joined;
  for (const auto& piece : pieces) {
    joined += piece;
    // No piece ends inside a UTF-8 sequence: its last byte is not a lead or continuation of an
    // unfinished character.
    const auto last = static_cast<unsigned char>(piece.back());
    EXPECT_TRUE(last < 0x80) << piece;
  }
  EXPECT_EQ(joined, text);
  // More than four pieces proves the text was split, not returned whole.
  EXPECT_GT(pieces.size(), 4u);
}

}  // namespace
}  // namespace palvinor::sandbox
