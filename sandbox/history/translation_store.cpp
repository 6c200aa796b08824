/*
 * Keeps conversation translations and per-account translation allowances in three tables, created
 * when the store is constructed. start marks a conversation TRANSLATING with a ready time of now
 * plus the delay. Once that time has passed, state writes a tagged text for every message it is
 * given and flips the row to TRANSLATED in one transaction, so a translation finishes on the next
 * read. translatedMessages and applyTranslation then show those texts. An account has no allowance
 * row until it first spends; until then it reads the starting allowance.
 */
#include "history/translation_store.hpp"

#include "core/iso_time.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

// There is one row per conversation for its current translation, and message rows are keyed by
// message id alone, so writing a message again replaces its text.
constexpr const char* kTranslationStoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS conversation_translations (
  conversation_id TEXT PRIMARY KEY,
  status TEXT NOT NULL,
  language TEXT NOT NULL,
  ready_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS message_translations (
  message_id TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL,
  content TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS translation_allowances (
  account_id TEXT PRIMARY KEY,
  remaining INTEGER NOT NULL
);
)sql";

// Enough for a few dozen demo conversations.
constexpr std::int64_t kStartingTokens = 25'000;

}  // namespace

const std::vector<std::string>& translationLanguages() {
  static const std::vector<std::string> languages = {
      "English", "Spanish",  "French", "German", "Portuguese", "Italian", "Dutch",      "Hindi",
      "Chinese", "Japanese", "Korean", "Arabic", "Russian",    "Turkish", "Vietnamese", "Polish"};
  return languages;
}

std::string machineTranslate(const std::string& text, const std::string& language) {
  // No translation engine here: the text is tagged with its target language, which is
  // what the views need to tell the two versions apart.
  return "[" + language + "] " + text;
}

void applyTranslation(nlohmann::json& conversation, const TranslationState& state,
                      const std::map<std::string, std::string>& translatedMessages) {
  conversation["translationStatus"] = state.status;
  conversation["translationLanguage"] =
      state.language ? nlohmann::json(*state.language) : nlohmann::json(nullptr);
  // Status and language are always set. Message texts are swapped only once TRANSLATED, so a
  // conversation still translating shows its originals.
  if (state.status != translation_status::kTranslated || !conversation.contains("messages")) {
    return;
  }
  for (auto& message : conversation["messages"]) {
    const auto found = translatedMessages.find(message.value("id", ""));
    if (found == translatedMessages.end()) continue;
    // Metadata that is already an object is kept and extended; any other value is replaced by a
    // new object.
    auto metadata = message.contains("metadata") && message["metadata"].is_object()
                        ? message["metadata"]
                        : nlohmann::json::object();
    metadata["originalContent"] = message.value("content", "");
    message["metadata"] = metadata;
    message["content"] = found->second;
  }
}

TranslationStore::TranslationStore(Database& db, std::chrono::milliseconds delay)
    : db_(db), delay_(delay) {
  db_.runScript(kTranslationStoreSchema);
}

void TranslationStore::start(const std::string& conversationId, const std::string& language,
                             TimePoint now) {
  auto lock = db_.lock();
  // Clearing first leaves no message text from an earlier translation behind once the new one is
  // written.
  db_.execute("DELETE FROM message_translations WHERE conversation_id = ?", {conversationId});
  db_.execute(
      "INSERT INTO conversation_translations (conversation_id, status, language, ready_at) "
      "VALUES (?, ?, ?, ?) ON CONFLICT (conversation_id) DO UPDATE SET status = "
      "excluded.status, language = excluded.language, ready_at = excluded.ready_at",
      {conversationId, translation_status::kTranslating, language, toIsoUtc(now + delay_)});
}

TranslationState TranslationStore::state(
    const std::string& conversationId, TimePoint now,
    const std::vector<std::pair<std::string, std::string>>& messages) {
  auto lock = db_.lock();
  std::optional<std::pair<TranslationState, std::string>> stored;
  db_.query(
      "SELECT status, language, ready_at FROM conversation_translations WHERE "
      "conversation_id = ?",
      {conversationId}, [&](const Row& row) {
        stored = {TranslationState{row.text(0), row.text(1)}, row.text(2)};
      });
  // No row means the conversation was never translated: the default state, ORIGINAL with no
  // language.
  if (!stored) return {};
  // Not a structured binding: clang before 16 cannot capture one in the lambda below.
  auto& state = stored->first;
  const auto& readyAt = stored->second;
  // Both sides are toIsoUtc text, compared as strings.
  if (state.status == translation_status::kTranslating && toIsoUtc(now) >= readyAt) {
    // The message rows and the status flip are written together, so a reader never sees TRANSLATED
    // without its texts.
    db_.transaction([&] {
      for (const auto& [id, content] : messages) {
        db_.execute(
            "INSERT OR REPLACE INTO message_translations (message_id, conversation_id, content) "
            "VALUES (?, ?, ?)",
            {id, conversationId, machineTranslate(content, *state.language)});
      }
      db_.execute("UPDATE conversation_translations SET status = ? WHERE conversation_id = ?",
                  {translation_status::kTranslated, conversationId});
    });
    state.status = translation_status::kTranslated;
  }
  return state;
}

std::map<std::string, std::string> TranslationStore::translatedMessages(
    const std::string& conversationId) {
  std::map<std::string, std::string> translated;
  db_.query("SELECT message_id, content FROM message_translations WHERE conversation_id = ?",
            {conversationId},
            [&](const Row& row) { translated.emplace(row.text(0), row.text(1)); });
  return translated;
}

void TranslationStore::storeTranslated(const std::string& conversationId,
                                       const std::string& language,
                                       const std::map<std::string, std::string>& translated,
                                       TimePoint now) {
  auto lock = db_.lock();
  // INSERT OR IGNORE keeps any translation row that already exists, so seeding never overwrites a
  // translation asked for since.
  db_.execute(
      "INSERT OR IGNORE INTO conversation_translations (conversation_id, status, language, "
      "ready_at) VALUES (?, ?, ?, ?)",
      {conversationId, translation_status::kTranslated, language, toIsoUtc(now)});
  for (const auto& [id, content] : translated) {
    db_.execute(
        "INSERT OR IGNORE INTO message_translations (message_id, conversation_id, content) "
        "VALUES (?, ?, ?)",
        {id, conversationId, content});
  }
}

std::int64_t TranslationStore::remainingTokens(const std::string& accountId) {
  return db_
      .queryInteger("SELECT remaining FROM translation_allowances WHERE account_id = ?",
                    {accountId})
      .value_or(kStartingTokens);
}

bool TranslationStore::spendTokens(const std::string& accountId, std::int64_t tokens) {
  auto lock = db_.lock();
  const auto remaining = remainingTokens(accountId);
  // Only an empty allowance refuses. A larger spend clamps to zero: with 100 left, asking for 250
  // returns true and leaves 0.
  if (remaining <= 0) return false;
  db_.execute(
      "INSERT INTO translation_allowances (account_id, remaining) VALUES (?, ?) "
      "ON CONFLICT (account_id) DO UPDATE SET remaining = excluded.remaining",
      {accountId, std::max<std::int64_t>(0, remaining - tokens)});
  return true;
}

}  // namespace palvinor::sandbox
