#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// What a proposal changes on a bot (or sets on the bot it creates). Unset members stay.
struct BotChanges {
  std::optional<std::string> name;
  std::optional<std::string> headerColor;  // "#" and six hexadecimal digits
  std::optional<std::string> textPrompt;
  // The default model first, then the others visitors may pick.
  std::vector<std::string> modelIds;

  bool empty() const { return !name && !headerColor && !textPrompt && modelIds.empty(); }
};

struct ProposalPlan {
  std::string mode;  // "CREATE", "MODIFY" or "OPTIMIZE"
  std::string title;
  std::string summary;
  std::string riskLevel;  // "LOW" or "MEDIUM"
  bool approvalRequired = false;
  BotChanges changes;
};

// The bot a change request is about, as the builder sees it.
struct TargetChatbot {
  std::string name;
  std::string textPrompt;
};

// A model the request may name.
struct NamedModel {
  std::string id;
  std::string name;
};

struct BuilderAnswer {
  std::string reply;
  std::optional<ProposalPlan> proposal;
};

// Reads a request in plain language: in mode "create" a new bot (its name, prompt, header
// colour and models where the text gives them); in "modify" and "optimize" a rename, a
// header colour, a new or retuned prompt, or a model set for the target bot. Prompt and
// model changes alter every answer the bot gives, so they wait for an approval.
BuilderAnswer planFromRequest(std::string_view text, std::string_view mode,
                              const std::optional<TargetChatbot>& target,
                              const std::vector<NamedModel>& models);

}  // namespace palvinor::sandbox
