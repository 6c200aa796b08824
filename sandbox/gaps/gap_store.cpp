/*
 * Stores what the gap analysis adds to a bot's conversations and reads those conversations back
 * for it. Construction creates two tables: resolutions keyed by bot and question key, and one
 * feedback score per answer message. answeredSince walks the bot's messages per conversation in
 * sequence order and pairs each visitor message with the next bot message, attaching its
 * citations, "nothing found" state and rating. figuresSince and isMessageOf read the same
 * conversation tables; resolve and rateAnswer overwrite by key.
 */
#include "gaps/gap_store.hpp"

#include <algorithm>
#include <optional>

#include "conversations/reply_composer.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kGapSchema = R"sql(
CREATE TABLE IF NOT EXISTS knowledge_gap_resolutions (
  chatbot_id TEXT NOT NULL,
  question_key TEXT NOT NULL,
  qna_id TEXT NOT NULL,
  message_id TEXT NOT NULL,
  category TEXT NOT NULL,
  resolved_at TEXT NOT NULL,
  PRIMARY KEY (chatbot_id, question_key)
);
CREATE TABLE IF NOT EXISTS answer_feedback (
  message_id TEXT PRIMARY KEY,
  score INTEGER NOT NULL
);
)sql";

}  // namespace

// The schema uses IF NOT EXISTS, so building a store again on the same database keeps existing
// rows.
GapStore::GapStore(Database& db) : db_(db) { db_.runScript(kGapSchema); }

std::vector<AnsweredQuestion> GapStore::answeredSince(const std::string& chatbotId,
                                                      const std::string& sinceIso) {
  std::vector<AnsweredQuestion> answered;
  std::optional<AnsweredQuestion> open;  // the question waiting for its answer
  std::string conversation;
  auto lock = db_.lock();
  db_.query(
      "SELECT m.conversation_id, m.id, m.content, m.is_from_user, m.citations, m.created_at, "
      "COALESCE(f.score, 0) FROM conversation_messages m "
      "JOIN conversations c ON c.id = m.conversation_id "
      "LEFT JOIN answer_feedback f ON f.message_id = m.id "
      "WHERE c.chatbot_id = ? AND m.created_at >= ? ORDER BY m.conversation_id, m.seq",
      {chatbotId, sinceIso}, [&](const Row& row) {
        // Rows come grouped by conversation, so a change of conversation drops any waiting
        // question; an answer never pairs with another conversation's question.
        if (row.text(0) != conversation) {
          conversation = row.text(0);
          open.reset();
        }
        // A visitor message replaces any question still waiting, so of two visitor messages in a
        // row only the later one can be paired.
        if (row.integer(3) != 0) {
          open = AnsweredQuestion{
              .messageId = row.text(1), .question = row.text(2), .askedAt = row.text(5)};
          return;
        }
        if (!open) return;  // an answer whose question lies before the period
        const auto citations = row.text(4);
        // Citations stored as empty text or "[]" count as uncited.
        open->cited = citations != "[]" && !citations.empty();
        // Only an exact match with the composer's fixed reply counts as "nothing found".
        open->nothingFound = row.text(2) == kNothingFoundReply;
        open->feedback = static_cast<double>(row.integer(6));
        // Resetting after the push means later bot messages before the next visitor message are
        // not paired.
        answered.push_back(std::move(*open));
        open.reset();
      });
  // Merges the conversations into asking order, oldest first; analyseGaps relies on this to keep
  // each group's newest wording.
  std::stable_sort(answered.begin(), answered.end(),
                   [](const auto& a, const auto& b) { return a.askedAt < b.askedAt; });
  return answered;
}

// Counts messages from both visitors and the bot, and conversations with any message since
// sinceIso.
PeriodFigures GapStore::figuresSince(const std::string& chatbotId, const std::string& sinceIso) {
  PeriodFigures figures;
  db_.query(
      "SELECT COUNT(DISTINCT m.conversation_id), COUNT(*) FROM conversation_messages m "
      "JOIN conversations c ON c.id = m.conversation_id WHERE c.chatbot_id = ? AND "
      "m.created_at >= ?",
      {chatbotId, sinceIso}, [&](const Row& row) {
        figures.conversations = row.integer(0);
        figures.messages = row.integer(1);
      });
  return figures;
}

// True when at least one message with that id is in one of this bot's conversations; a missing
// result counts as zero.
bool GapStore::isMessageOf(const std::string& chatbotId, const std::string& messageId) {
  return db_.queryInteger(
                "SELECT COUNT(*) FROM conversation_messages m JOIN conversations c ON c.id = "
                "m.conversation_id WHERE c.chatbot_id = ? AND m.id = ?",
                {chatbotId, messageId})
             .value_or(0) > 0;
}

std::set<std::string> GapStore::resolvedKeys(const std::string& chatbotId) {
  std::set<std::string> keys;
  db_.query("SELECT question_key FROM knowledge_gap_resolutions WHERE chatbot_id = ?", {chatbotId},
            [&](const Row& row) { keys.insert(row.text(0)); });
  return keys;
}

// The primary key is (chatbot_id, question_key), so resolving the same question again overwrites
// its Q&A id, message, category and time.
void GapStore::resolve(const GapResolution& r) {
  db_.execute(
      "INSERT OR REPLACE INTO knowledge_gap_resolutions (chatbot_id, question_key, qna_id, "
      "message_id, category, resolved_at) VALUES (?, ?, ?, ?, ?, ?)",
      {r.chatbotId, r.questionKey, r.qnaId, r.messageId, r.category, r.resolvedAt});
}

// message_id is the primary key, so a later rating of the same answer replaces the earlier one.
void GapStore::rateAnswer(const std::string& answerMessageId, int score) {
  db_.execute("INSERT OR REPLACE INTO answer_feedback (message_id, score) VALUES (?, ?)",
              {answerMessageId, score});
}

}  // namespace palvinor::sandbox
