/*
 * Keeps conversations, their messages and folders in three SQL tables and turns rows into the JSON
 * the routes return. Messages are ordered by a per-conversation seq counter, and adding one also
 * moves the conversation's updated_at. Read paths build JSON by column position from
 * kConversationColumns, so that list and conversationJson must change together. Multi-step
 * operations take the database lock or a transaction so their reads and writes are not
 * interleaved.
 */
#include "conversations/conversation_store.hpp"

#include <algorithm>

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// IF NOT EXISTS lets the script run on every start. Messages and folders refer to conversations
// and bots only through id columns with no foreign keys, so remove deletes a conversation's
// messages itself.
constexpr const char* kConversationSchema = R"sql(
CREATE TABLE IF NOT EXISTS conversations (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  title TEXT,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  share_token TEXT,
  folder_id TEXT,
  country TEXT NOT NULL,
  language TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS conversations_bot ON conversations (chatbot_id, created_at);
CREATE TABLE IF NOT EXISTS conversation_messages (
  id TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL,
  content TEXT NOT NULL,
  is_from_user INTEGER NOT NULL,
  citations TEXT NOT NULL,
  created_at TEXT NOT NULL,
  seq INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS conversation_messages_conv ON conversation_messages (conversation_id, seq);
CREATE TABLE IF NOT EXISTS conversation_folders (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  name TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

// Positions here are the indices conversationJson reads, 0 for id through 9 for updated_at;
// user_id is not selected.
constexpr const char* kConversationColumns =
    "id, chatbot_id, title, is_pinned, share_token, folder_id, country, language, created_at, "
    "updated_at";

// Every conversation reports this one model name in detail and list.
constexpr const char* kModelName = "GPT-4o mini";

json orNull(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

// A missing title, share token or folder becomes null; isShared is true exactly when a token is
// stored, and the translation fields are constant.
json conversationJson(const Row& row) {
  const auto shareToken = row.optionalText(4);
  return {{"id", row.text(0)},
          {"chatbotId", row.text(1)},
          {"title", orNull(row.optionalText(2))},
          {"isPinned", row.integer(3) != 0},
          {"isShared", shareToken.has_value()},
          {"shareToken", orNull(shareToken)},
          {"folderId", orNull(row.optionalText(5))},
          {"country", row.text(6)},
          {"detectedLanguage", row.text(7)},
          {"translationLanguage", nullptr},
          {"translationStatus", "ORIGINAL"},
          {"createdAt", row.text(8)},
          {"updatedAt", row.text(9)}};
}

}  // namespace

ConversationStore::ConversationStore(Database& db) : db_(db) { db_.runScript(kConversationSchema); }

const SortColumns& ConversationStore::sortColumns() {
  // Maps the sort names a client may ask for to column names; list passes this map to
  // orderByClause.
  static const SortColumns columns = {{"createdAt", "created_at"}, {"updatedAt", "updated_at"}};
  return columns;
}

void ConversationStore::create(const NewConversation& c) {
  // INSERT OR IGNORE leaves an existing row with the same id unchanged; updated_at starts equal to
  // created_at.
  db_.execute(
      "INSERT OR IGNORE INTO conversations (id, chatbot_id, user_id, title, country, language, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {c.id, c.chatbotId, c.userId, c.title, c.country, c.language, c.createdAt, c.createdAt});
}

void ConversationStore::addMessage(const NewMessage& m) {
  // The lock spans reading the highest seq and inserting, so two messages added at once cannot get
  // the same number. E.g. seqs 1 to 3 give 4, and a conversation with no messages gives
  // COALESCE(NULL, 0) + 1 = 1.
  auto lock = db_.lock();
  const auto seq = db_.queryInteger(
                          "SELECT COALESCE(MAX(seq), 0) + 1 FROM conversation_messages WHERE "
                          "conversation_id = ?",
                          {m.conversationId})
                       .value_or(1);
  db_.execute(
      "INSERT OR IGNORE INTO conversation_messages (id, conversation_id, content, is_from_user, "
      "citations, created_at, seq) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {m.id, m.conversationId, m.content, m.fromUser,
       m.citations.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), m.createdAt,
       seq});
  // Touching updated_at moves recently active conversations up when sorting by updatedAt.
  db_.execute("UPDATE conversations SET updated_at = ? WHERE id = ?",
              {m.createdAt, m.conversationId});
}

void ConversationStore::addTranscript(const NewConversation& conversation,
                                      const std::vector<NewMessage>& messages) {
  auto lock = db_.lock();
  create(conversation);
  // Messages are numbered 1, 2, 3 and so on in vector order and keep their own timestamps.
  std::int64_t seq = 0;
  for (const auto& m : messages) {
    db_.execute(
        "INSERT OR IGNORE INTO conversation_messages (id, conversation_id, content, "
        "is_from_user, citations, created_at, seq) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {m.id, conversation.id, m.content, m.fromUser,
         m.citations.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), m.createdAt,
         ++seq});
  }
  // With no messages, updated_at is left as it was.
  if (!messages.empty()) {
    db_.execute("UPDATE conversations SET updated_at = ? WHERE id = ?",
                {messages.back().createdAt, conversation.id});
  }
}

std::vector<MessageActivity> ConversationStore::activity(const std::string& chatbotId,
                                                         const std::string& fromIso,
                                                         const std::string& toIso) {
  std::vector<MessageActivity> found;
  // The window is half-open, from inclusive and to exclusive, with timestamps compared as text.
  db_.query(
      "SELECT c.id, c.user_id, c.created_at, m.created_at, m.is_from_user "
      "FROM conversation_messages m JOIN conversations c ON c.id = m.conversation_id "
      "WHERE c.chatbot_id = ? AND m.created_at >= ? AND m.created_at < ?",
      {chatbotId, fromIso, toIso}, [&](const Row& row) {
        found.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4) != 0});
      });
  return found;
}

std::optional<std::string> ConversationStore::chatbotOf(const std::string& conversationId) {
  std::optional<std::string> chatbot;
  // Nothing is returned for an unknown id; the routes turn that into a 404.
  db_.query("SELECT chatbot_id FROM conversations WHERE id = ?", {conversationId},
            [&](const Row& row) { chatbot = row.text(0); });
  return chatbot;
}

std::optional<std::string> ConversationStore::startedBy(const std::string& conversationId) {
  std::optional<std::string> user;
  db_.query("SELECT user_id FROM conversations WHERE id = ?", {conversationId},
            [&](const Row& row) { user = row.text(0); });
  return user;
}

// detail passes -1, which SQLite treats as no limit, and list passes 1 to get just the first
// message.
json ConversationStore::messagesOf(const std::string& conversationId, int limit) {
  json messages = json::array();
  db_.query(
      "SELECT id, content, is_from_user, citations, created_at FROM conversation_messages WHERE "
      "conversation_id = ? ORDER BY seq LIMIT ?",
      {conversationId, limit}, [&](const Row& row) {
        // Parsing without exceptions yields a discarded value on bad JSON, which is not an array,
        // so a damaged citations column reads as empty.
        auto citations = json::parse(row.text(3), nullptr, false);
        if (!citations.is_array()) citations = json::array();
        const bool fromUser = row.integer(2) != 0;
        json message = {{"id", row.text(0)},
                        {"content", row.text(1)},
                        {"isFromUser", fromUser},
                        {"role", fromUser ? "user" : "assistant"},
                        {"createdAt", row.text(4)}};
        // Only assistant messages carry citations, both at the top level and under metadata.
        if (!fromUser) {
          message["citations"] = citations;
          message["metadata"] = {{"citations", citations}};
        }
        messages.push_back(std::move(message));
      });
  return messages;
}

std::optional<json> ConversationStore::detail(const std::string& conversationId) {
  // The lock keeps the conversation row and its messages from one consistent moment.
  auto lock = db_.lock();
  std::optional<json> found;
  db_.query(std::string("SELECT ") + kConversationColumns + " FROM conversations WHERE id = ?",
            {conversationId}, [&](const Row& row) { found = conversationJson(row); });
  if (found) {
    (*found)["messages"] = messagesOf(conversationId, -1);
    (*found)["aiModel"] = {{"name", kModelName}};
  }
  return found;
}

std::pair<json, std::int64_t> ConversationStore::list(const std::string& chatbotId,
                                                      const PageQuery& page) {
  auto lock = db_.lock();
  json docs = json::array();
  // total counts every conversation of the bot, independent of the page.
  const auto total =
      db_.queryInteger("SELECT COUNT(*) FROM conversations WHERE chatbot_id = ?", {chatbotId});
  // The id tie-breaker after the requested order keeps paging stable when timestamps are equal.
  db_.query(std::string("SELECT ") + kConversationColumns +
                " FROM conversations WHERE chatbot_id = ? " + orderByClause(page, sortColumns()) +
                ", id LIMIT ? OFFSET ?",
            {chatbotId, page.limit, page.offset()},
            [&](const Row& row) { docs.push_back(conversationJson(row)); });
  // Each listed conversation costs two more queries: one for its first message and one for its
  // message count.
  for (auto& doc : docs) {
    const auto id = doc["id"].get<std::string>();
    doc["messages"] = messagesOf(id, 1);
    doc["messageCount"] =
        db_.queryInteger("SELECT COUNT(*) FROM conversation_messages WHERE conversation_id = ?",
                         {id})
            .value_or(0);
    doc["chatbot"] = {{"id", chatbotId}, {"aiModel", {{"name", kModelName}}}};
  }
  return {std::move(docs), total.value_or(0)};
}

std::optional<bool> ConversationStore::togglePin(const std::string& conversationId,
                                                 const std::string& updatedAt) {
  auto lock = db_.lock();
  // 1 - is_pinned flips 0 to 1 and back; when no row changes, the conversation does not exist, and
  // nothing is returned.
  if (db_.execute("UPDATE conversations SET is_pinned = 1 - is_pinned, updated_at = ? WHERE id = ?",
                  {updatedAt, conversationId}) == 0) {
    return std::nullopt;
  }
  return db_.queryInteger("SELECT is_pinned FROM conversations WHERE id = ?", {conversationId})
             .value_or(0) != 0;
}

std::optional<std::string> ConversationStore::share(const std::string& conversationId,
                                                    const std::string& token,
                                                    const std::string& updatedAt) {
  auto lock = db_.lock();
  // COALESCE keeps an existing token, so only the first share stores the new one; the stored token
  // is read back either way.
  db_.execute(
      "UPDATE conversations SET share_token = COALESCE(share_token, ?), updated_at = ? WHERE id = "
      "?",
      {token, updatedAt, conversationId});
  std::optional<std::string> shared;
  db_.query("SELECT share_token FROM conversations WHERE id = ?", {conversationId},
            [&](const Row& row) { shared = row.optionalText(0); });
  return shared;
}

// Runs in one transaction. Messages are deleted only when the conversation row matched both id and
// bot, so ids of another bot's conversations are skipped and not counted.
int ConversationStore::remove(const std::string& chatbotId, const std::vector<std::string>& ids) {
  int removed = 0;
  db_.transaction([&] {
    for (const auto& id : ids) {
      const int n =
          db_.execute("DELETE FROM conversations WHERE id = ? AND chatbot_id = ?", {id, chatbotId});
      if (n > 0) db_.execute("DELETE FROM conversation_messages WHERE conversation_id = ?", {id});
      removed += n;
    }
  });
  return removed;
}

int ConversationStore::removeAllExcept(const std::string& chatbotId,
                                       const std::vector<std::string>& keep) {
  // Ids are collected first and deleted through remove, so the same bot check and transaction
  // apply; keep ids of other bots have no effect.
  std::vector<std::string> doomed;
  db_.query("SELECT id FROM conversations WHERE chatbot_id = ?", {chatbotId}, [&](const Row& row) {
    const auto id = row.text(0);
    if (std::find(keep.begin(), keep.end(), id) == keep.end()) doomed.push_back(id);
  });
  return remove(chatbotId, doomed);
}

json ConversationStore::folders(const std::string& chatbotId) {
  json list = json::array();
  // conversationCount counts the conversations pointing at each folder; folders come oldest first,
  // with id breaking ties.
  db_.query(
      "SELECT f.id, f.name, f.created_at, (SELECT COUNT(*) FROM conversations c WHERE "
      "c.folder_id = f.id) FROM conversation_folders f WHERE f.chatbot_id = ? ORDER BY "
      "f.created_at, f.id",
      {chatbotId}, [&](const Row& row) {
        list.push_back({{"id", row.text(0)},
                        {"name", row.text(1)},
                        {"chatbotId", chatbotId},
                        {"conversationCount", row.integer(3)},
                        {"createdAt", row.text(2)}});
      });
  return list;
}

json ConversationStore::createFolder(const std::string& chatbotId, const std::string& id,
                                     const std::string& name, const std::string& createdAt) {
  db_.execute(
      "INSERT OR IGNORE INTO conversation_folders (id, chatbot_id, name, created_at) VALUES (?, "
      "?, ?, ?)",
      {id, chatbotId, name, createdAt});
  // Returns the given values without reading the row back.
  return {{"id", id}, {"name", name}, {"chatbotId", chatbotId}, {"createdAt", createdAt}};
}

std::optional<std::string> ConversationStore::folderChatbot(const std::string& folderId) {
  std::optional<std::string> chatbot;
  db_.query("SELECT chatbot_id FROM conversation_folders WHERE id = ?", {folderId},
            [&](const Row& row) { chatbot = row.text(0); });
  return chatbot;
}

bool ConversationStore::moveToFolder(const std::string& conversationId,
                                     const std::optional<std::string>& folderId) {
  // A null folderId clears the folder; the result says whether a conversation row was updated.
  return db_.execute("UPDATE conversations SET folder_id = ? WHERE id = ?",
                     {folderId, conversationId}) > 0;
}

}  // namespace palvinor::sandbox
