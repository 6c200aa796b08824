/*
 * Keeps each bot's saved custom prompts in the ai_prompts table and works out which instruction a
 * bot answers by. The constructor creates the table and its index when they are missing, so the
 * query methods can rely on them. Every read goes through one column list and one row mapper to
 * build AiPrompt values. activeInstruction combines this store with the built-in system prompts.
 */
#include "prompts/prompt_store.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kPromptSchema = R"sql(
CREATE TABLE IF NOT EXISTS ai_prompts (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  name TEXT NOT NULL,
  prompt TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ai_prompts_chatbot ON ai_prompts (chatbot_id, created_at);
)sql";

constexpr const char* kPromptColumns =
    "SELECT id, chatbot_id, name, prompt, created_at FROM ai_prompts ";

// Field order must match kPromptColumns. The fifth field is always kCustomPrompt, because this
// table holds only custom prompts.
AiPrompt promptFromRow(const Row& row) {
  return AiPrompt{row.text(0), row.text(1), row.text(2), row.text(3), kCustomPrompt, row.text(4)};
}

}  // namespace

PromptStore::PromptStore(Database& db) : db_(db) { db_.runScript(kPromptSchema); }

std::optional<AiPrompt> PromptStore::find(const std::string& id) {
  std::optional<AiPrompt> found;
  db_.query(std::string(kPromptColumns) + "WHERE id = ?", {id},
            [&found](const Row& row) { found = promptFromRow(row); });
  return found;
}

std::vector<AiPrompt> PromptStore::ofChatbot(const std::string& chatbotId) {
  std::vector<AiPrompt> found;
  // When two prompts share a created_at, rowid breaks the tie, so the one inserted later still
  // comes first.
  db_.query(
      std::string(kPromptColumns) + "WHERE chatbot_id = ? ORDER BY created_at DESC, rowid DESC",
      {chatbotId}, [&found](const Row& row) { found.push_back(promptFromRow(row)); });
  return found;
}

void PromptStore::insert(const AiPrompt& prompt) {
  db_.execute(
      "INSERT INTO ai_prompts (id, chatbot_id, name, prompt, created_at) VALUES (?, ?, ?, ?, ?)",
      {prompt.id, prompt.chatbotId, prompt.name, prompt.prompt, prompt.createdAt});
}

void PromptStore::setText(const std::string& id, const std::string& text) {
  db_.execute("UPDATE ai_prompts SET prompt = ? WHERE id = ?", {text, id});
}

void PromptStore::remove(const std::string& id) {
  db_.execute("DELETE FROM ai_prompts WHERE id = ?", {id});
}

std::string activeInstruction(PromptStore& prompts, const Chatbot& chatbot) {
  // A system prompt id is checked first. A custom prompt counts only if it belongs to this bot, so
  // an id that points at another bot's prompt, or at a deleted one, falls through to textPrompt.
  if (chatbot.aiPromptId) {
    if (auto system = findSystemPrompt(*chatbot.aiPromptId)) return system->prompt;
    auto custom = prompts.find(*chatbot.aiPromptId);
    if (custom && custom->chatbotId == chatbot.id) return custom->prompt;
  }
  return chatbot.textPrompt.value_or("");
}

}  // namespace palvinor::sandbox
