#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

struct AiModel {
  const char* id;
  const char* name;
  const char* provider;
  bool isActive;
  // "NO_TRAINING", "TRAINS" or empty (not yet classified).
  const char* trainsOnUserData;
  int messageCredit;
  // How the model tends to open an answer, when the bot's prompt does not say (empty: it
  // goes straight to the point).
  const char* replyOpening;
};

// The models the sandbox offers; one is switched off to exercise the clients' filters.
const std::vector<AiModel>& aiModels();
std::optional<AiModel> findAiModel(std::string_view id);
// The model a new bot gets.
const AiModel& defaultAiModel();

nlohmann::json toJson(const AiModel& model);

}  // namespace palvinor::sandbox
