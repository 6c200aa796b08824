/*
 * Converts a set of proposed bot changes to and from JSON, applies them to a chatbot record, and
 * snapshots a whole chatbot to JSON and back. Only the fields present in the changes are touched.
 * The name and header colour are also written into the bot's appearance JSON string, and
 * snapshotOf and chatbotFromSnapshot read and write the same keys.
 */
#include "aibuilder/bot_changes.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

json optionalText(const std::optional<std::string>& value) { return value ? json(*value) : json(); }

std::optional<std::string> textOrNothing(const json& object, const char* key) {
  const auto it = object.find(key);
  // A missing key and a key of any other type, null included, both read as no change.
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string withAppearanceChanges(const std::string& appearance, const BotChanges& changes) {
  // Parsed as ordered_json so the existing keys keep their order when dumped back.
  auto document = ordered_json::parse(appearance, nullptr, false);
  // An appearance that fails to parse or is not an object is replaced by an empty object, so its
  // old contents are dropped once a name or colour is applied.
  if (document.is_discarded() || !document.is_object()) document = ordered_json::object();
  if (changes.name) document["title"] = *changes.name;
  if (changes.headerColor) {
    auto& branding = document["brandingCustomization"];
    if (!branding.is_object()) branding = ordered_json::object();
    branding["chatWindowHeaderBgColor"] = *changes.headerColor;
  }
  return document.dump();
}

}  // namespace

json toJson(const BotChanges& changes) {
  return {{"name", optionalText(changes.name)},
          {"headerColor", optionalText(changes.headerColor)},
          {"textPrompt", optionalText(changes.textPrompt)},
          {"modelIds", changes.modelIds}};
}

BotChanges botChangesFromJson(const json& stored) {
  BotChanges changes;
  changes.name = textOrNothing(stored, "name");
  changes.headerColor = textOrNothing(stored, "headerColor");
  changes.textPrompt = textOrNothing(stored, "textPrompt");
  if (stored.contains("modelIds") && stored.at("modelIds").is_array()) {
    changes.modelIds = stored.at("modelIds").get<std::vector<std::string>>();
  }
  return changes;
}

void applyBotChanges(Chatbot& chatbot, const BotChanges& changes) {
  if (changes.name) chatbot.name = *changes.name;
  if (changes.name || changes.headerColor) {
    chatbot.appearance = withAppearanceChanges(chatbot.appearance, changes);
  }
  if (changes.textPrompt) {
    // A new text prompt also clears aiPromptId, so afterwards the bot carries the text prompt
    // alone.
    chatbot.textPrompt = changes.textPrompt;
    chatbot.aiPromptId.reset();
  }
  // An empty model list means no change. Otherwise the first listed model becomes the active one:
  // ["a","b"] sets aiModelId to "a" and offers both models.
  if (!changes.modelIds.empty()) {
    chatbot.aiModelId = changes.modelIds.front();
    chatbot.availableModelIds = changes.modelIds;
  }
}

json snapshotOf(const Chatbot& c) {
  return {{"id", c.id},
          {"accountId", c.accountId},
          {"name", c.name},
          {"description", c.description},
          {"isPublic", c.isPublic},
          {"isActive", c.isActive},
          {"chatLimit", c.chatLimit},
          {"messagesUsed", c.messagesUsed},
          {"aiModelId", c.aiModelId},
          {"availableModelIds", c.availableModelIds},
          {"aiPromptId", optionalText(c.aiPromptId)},
          {"textPrompt", optionalText(c.textPrompt)},
          {"appearance", c.appearance},
          {"settings", c.settings},
          {"trainingCharacters", c.trainingCharacters},
          {"createdAt", c.createdAt},
          {"updatedAt", c.updatedAt}};
}

Chatbot chatbotFromSnapshot(const json& s) {
  Chatbot c;
  // at() throws when a key is missing and get() throws on a type mismatch, so only the two prompts
  // may be absent or null in a snapshot.
  c.id = s.at("id").get<std::string>();
  c.accountId = s.at("accountId").get<std::string>();
  c.name = s.at("name").get<std::string>();
  c.description = s.at("description").get<std::string>();
  c.isPublic = s.at("isPublic").get<bool>();
  c.isActive = s.at("isActive").get<bool>();
  c.chatLimit = s.at("chatLimit").get<std::int64_t>();
  c.messagesUsed = s.at("messagesUsed").get<std::int64_t>();
  c.aiModelId = s.at("aiModelId").get<std::string>();
  c.availableModelIds = s.at("availableModelIds");
  c.aiPromptId = textOrNothing(s, "aiPromptId");
  c.textPrompt = textOrNothing(s, "textPrompt");
  c.appearance = s.at("appearance").get<std::string>();
  c.settings = s.at("settings");
  c.trainingCharacters = s.at("trainingCharacters").get<std::int64_t>();
  c.createdAt = s.at("createdAt").get<std::string>();
  c.updatedAt = s.at("updatedAt").get<std::string>();
  return c;
}

}  // namespace palvinor::sandbox
