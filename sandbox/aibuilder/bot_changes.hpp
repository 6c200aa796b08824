#pragma once

#include <nlohmann/json.hpp>

#include "aibuilder/builder_plan.hpp"
#include "chatbots/chatbot.hpp"

namespace palvinor::sandbox {

nlohmann::json toJson(const BotChanges& changes);
BotChanges botChangesFromJson(const nlohmann::json& json);

// Writes the changes onto the record: the name (and the widget's title with it), the
// header colour inside the appearance document (every other key kept, in its order), the
// text prompt (which then takes the place of a library prompt) and the model set.
void applyBotChanges(Chatbot& chatbot, const BotChanges& changes);

// Every stored column of the record, so that a rollback can write back exactly what was.
nlohmann::json snapshotOf(const Chatbot& chatbot);
Chatbot chatbotFromSnapshot(const nlohmann::json& snapshot);

}  // namespace palvinor::sandbox
