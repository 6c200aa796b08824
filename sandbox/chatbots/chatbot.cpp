#include "chatbots/chatbot.hpp"

#include "chatbots/ai_models.hpp"
#include "chatbots/chatbot_rows.hpp"

namespace palvinor::sandbox {
namespace {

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

const char* const kChatbotColumns =
    "SELECT id, account_id, name, description, is_public, is_active, chat_limit, messages_used, "
    "ai_model_id, available_model_ids, ai_prompt_id, text_prompt, appearance, settings, "
    "training_characters, created_at, updated_at FROM chatbots ";

Chatbot chatbotFromRow(const Row& row) {
  Chatbot bot;
  bot.id = row.text(0);
  bot.accountId = row.text(1);
  bot.name = row.text(2);
  bot.description = row.text(3);
  bot.isPublic = row.integer(4) != 0;
  bot.isActive = row.integer(5) != 0;
  bot.chatLimit = row.integer(6);
  bot.messagesUsed = row.integer(7);
  bot.aiModelId = row.text(8);
  bot.availableModelIds = nlohmann::json::parse(row.text(9));
  bot.aiPromptId = row.optionalText(10);
  bot.textPrompt = row.optionalText(11);
  bot.appearance = row.text(12);
  bot.settings = nlohmann::json::parse(row.text(13));
  bot.trainingCharacters = row.integer(14);
  bot.createdAt = row.text(15);
  bot.updatedAt = row.text(16);
  return bot;
}

std::optional<Chatbot> findChatbot(Database& db, std::string_view id) {
  std::optional<Chatbot> bot;
  db.query(std::string(kChatbotColumns) + "WHERE id = ?", {std::string(id)},
           [&](const Row& row) { bot = chatbotFromRow(row); });
  return bot;
}

nlohmann::json toJson(const Chatbot& bot) {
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
  if (bot.settings.is_object()) out.update(bot.settings);
  out.update({
      {"id", bot.id},
      {"name", bot.name},
      {"description", bot.description},
      {"isPublic", bot.isPublic},
      {"isActive", bot.isActive},
      {"chatLimit", bot.chatLimit},
      {"aiModelId", bot.aiModelId},
      {"availableModelIds", bot.availableModelIds},
      {"aiPromptId", bot.aiPromptId ? nlohmann::json(*bot.aiPromptId) : nlohmann::json()},
      {"textPrompt", bot.textPrompt ? nlohmann::json(*bot.textPrompt) : nlohmann::json()},
      {"appearance", bot.appearance},
      {"createdAt", bot.createdAt},
      {"updatedAt", bot.updatedAt},
  });
  if (auto model = findAiModel(bot.aiModelId)) {
    out["aiModel"] = {{"id", model->id}, {"name", model->name}};
  }
  return out;
}

}  // namespace palvinor::sandbox
