/*
 * Holds a fixed catalogue of AI models, built once on first use and never changed. Lookup scans it
 * by id. The default is whichever entry comes first. The JSON form is the subset of fields that
 * clients receive.
 */
#include "chatbots/ai_models.hpp"

#include <algorithm>

namespace palvinor::sandbox {

const std::vector<AiModel>& aiModels() {
  // This function-local static is initialised once, on the first call, and the returned reference
  // stays valid for the rest of the program.
  static const std::vector<AiModel> models{
      {"66a0b1c2d3e4f5a6b7c8d901", "GPT-4o mini", "openai", true, "NO_TRAINING", 1, ""},
      {"66a0b1c2d3e4f5a6b7c8d902", "GPT-4o", "openai", true, "NO_TRAINING", 5,
       "Here is what I found:"},
      {"66a0b1c2d3e4f5a6b7c8d903", "Claude 3.5 Haiku", "anthropic", true, "NO_TRAINING", 2,
       "Sure!"},
      {"66a0b1c2d3e4f5a6b7c8d904", "Llama 3.1 70B", "meta", true, "", 2, "Based on your sources:"},
      {"66a0b1c2d3e4f5a6b7c8d905", "Mistral Large", "mistral", true, "TRAINS", 3, "In short:"},
      {"66a0b1c2d3e4f5a6b7c8d906", "Gemini 1.0 Pro", "google", false, "TRAINS", 2, ""},
  };
  return models;
}

std::optional<AiModel> findAiModel(std::string_view id) {
  const auto& models = aiModels();
  auto it = std::find_if(models.begin(), models.end(),
                         [&](const AiModel& model) { return model.id == id; });
  // An unknown id gives nullopt; otherwise the model is returned as a copy of the entry.
  if (it == models.end()) return std::nullopt;
  return *it;
}

// The list is never empty, so front() is defined. Moving another entry to the top changes the
// default.
const AiModel& defaultAiModel() { return aiModels().front(); }

nlohmann::json toJson(const AiModel& model) {
  // replyOpening is left out, so clients never see it.
  return {{"id", model.id},
          {"name", model.name},
          {"provider", model.provider},
          {"isActive", model.isActive},
          {"trainsOnUserData", model.trainsOnUserData},
          {"messageCredit", model.messageCredit}};
}

}  // namespace palvinor::sandbox
