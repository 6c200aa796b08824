/*
 * Creates the chatbots table, maps its rows to Chatbot records, looks a bot up by id and renders
 * the JSON the chatbot endpoints answer with. kChatbotColumns and chatbotFromRow must agree on
 * column order. toJson layers defaults, then the stored settings, then the record's own columns,
 * so later layers win.
 */
#include "chatbots/chatbot.hpp"

#include "chatbots/ai_models.hpp"
#include "chatbots/chatbot_rows.hpp"

namespace palvinor::sandbox {
namespace {

// JSON-valued columns (available model ids, appearance, settings) are stored as text. The index
// serves per-account listings ordered by creation time.
constexpr const char* kChatbotSchema = R"sql(
CREATE TABLE IF NOT EXISTS chatbots (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  is_public INTEGER NOT NULL DEFAULT 1,
  is_active INTEGER NOT NULL DEFAULT 1,
  chat_limit INTEGER NOT NULL DEFAULT 100,
  messages_used INTEGER NOT NULL DEFAULT 0,
  ai_model_id TEXT NOT NULL,
  available_model_ids TEXT NOT NULL DEFAULT '[]',
  ai_prompt_id TEXT,
  text_prompt TEXT,
  appearance TEXT NOT NULL DEFAULT '{}',
  settings TEXT NOT NULL DEFAULT '{}',
  training_characters INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS chatbots_by_account ON chatbots (account_id, created_at);
)sql";

}  // namespace

void ensureChatbotSchema(Database& db) { db.runScript(kChatbotSchema); }

// Ends in a space so callers can append a WHERE clause directly. The column order matches the
// indices in chatbotFromRow.
const char* const kChatbotColumns =
    "SELECT id, account_id, name, description, is_public, is_active, chat_limit, messages_used, "
    "ai_model_id, available_model_ids, ai_prompt_id, text_prompt, appearance, settings, "
    "training_characters, created_at, updated_at FROM chatbots ";

// 0/1 integers become booleans. The model list and settings are parsed and throw on bad JSON.
// appearance stays raw text.
Chatbot chatbotFromRow(const Row& row) {
  Chatbot chatbot;
  chatbot.id = row.text(0);
  chatbot.accountId = row.text(1);
  chatbot.name = row.text(2);
  chatbot.description = row.text(3);
  chatbot.isPublic = row.integer(4) != 0;
  chatbot.isActive = row.integer(5) != 0;
  chatbot.chatLimit = row.integer(6);
  chatbot.messagesUsed = row.integer(7);
  chatbot.aiModelId = row.text(8);
  chatbot.availableModelIds = nlohmann::json::parse(row.text(9));
  chatbot.aiPromptId = row.optionalText(10);
  chatbot.textPrompt = row.optionalText(11);
  chatbot.appearance = row.text(12);
  chatbot.settings = nlohmann::json::parse(row.text(13));
  chatbot.trainingCharacters = row.integer(14);
  chatbot.createdAt = row.text(15);
  chatbot.updatedAt = row.text(16);
  return chatbot;
}

std::optional<Chatbot> findChatbot(Database& db, std::string_view id) {
  std::optional<Chatbot> chatbot;
  // id is the primary key, so at most one row calls the callback.
  db.query(std::string(kChatbotColumns) + "WHERE id = ?", {std::string(id)},
           [&](const Row& row) { chatbot = chatbotFromRow(row); });
  return chatbot;
}

nlohmann::json toJson(const Chatbot& chatbot) {
  // Defaults for settings that a stored bot may not have yet.
  nlohmann::json out = {
      {"showCitations", true},
      {"voiceInputEnabled", false},
      {"voiceOutputEnabled", false},
      {"autoSpeakResponses", false},
      {"voiceLanguage", "en-US"},
      {"chatBotProfilePictures", nlohmann::json::array()},
      {"authorizedEmails", nlohmann::json::array()},
      {"whitelistEnabled", false},
      {"rateLimit", {{"enabled", false}, {"messages", 20}, {"windowMinutes", 1}}},
      {"domains", nlohmann::json::array()},
      {"domainActive", false},
  };
  // Only an object is merged, and top-level keys replace defaults whole. Stored
  // {"rateLimit":{"enabled":true}} drops the default messages and windowMinutes.
  if (chatbot.settings.is_object()) out.update(chatbot.settings);
  // Record fields are applied last, so a "name" or "id" key inside settings never overrides the
  // column value.
  out.update({
      {"id", chatbot.id},
      {"name", chatbot.name},
      {"description", chatbot.description},
      {"isPublic", chatbot.isPublic},
      {"isActive", chatbot.isActive},
      {"chatLimit", chatbot.chatLimit},
      {"aiModelId", chatbot.aiModelId},
      {"availableModelIds", chatbot.availableModelIds},
      {"aiPromptId", chatbot.aiPromptId ? nlohmann::json(*chatbot.aiPromptId) : nlohmann::json()},
      {"textPrompt", chatbot.textPrompt ? nlohmann::json(*chatbot.textPrompt) : nlohmann::json()},
      {"appearance", chatbot.appearance},
      {"createdAt", chatbot.createdAt},
      {"updatedAt", chatbot.updatedAt},
  });
  // An unknown model id leaves out "aiModel". messagesUsed and trainingCharacters are never
  // emitted.
  if (auto model = findAiModel(chatbot.aiModelId)) {
    out["aiModel"] = {{"id", model->id}, {"name", model->name}};
  }
  return out;
}

}  // namespace palvinor::sandbox
