#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

// One user's conversation with the builder. The target is a plain reference, not an
// owner: deleting the bot it names leaves the conversation in place.
struct BuilderRun {
  std::string id;
  std::string userId;
  std::string mode;
  std::optional<std::string> targetChatbot;
  std::string createdAt;
};

struct BuilderMessage {
  std::string id;
  std::string runId;
  std::string role;  // "SYSTEM", "USER" or "ASSISTANT"
  std::string content;
  std::string createdAt;
};

struct BuilderProposal {
  std::string id;
  std::string runId;
  // The bot it changes, or the one it created once applied; its proposals go with it.
  std::optional<std::string> chatbotId;
  std::string mode;
  std::string title;
  std::string summary;
  std::string riskLevel;
  bool approvalRequired = false;
  std::string status;  // "DRAFT", "APPLIED", "ROLLED_BACK", "FAILED" or "EXPIRED"
  nlohmann::json changes = nlohmann::json::object();
  // The whole stored bot row as it was before the apply; what a rollback writes back.
  std::optional<nlohmann::json> snapshot;
  std::string createdAt;
};

nlohmann::json toJson(const BuilderMessage& message);
nlohmann::json toJson(const BuilderProposal& proposal);

class BuilderStore {
 public:
  explicit BuilderStore(Database& db);

  void insert(const BuilderRun& run);
  std::optional<BuilderRun> findRun(const std::string& id);
  std::optional<BuilderRun> latestRunOf(const std::string& userId);

  void insert(const BuilderMessage& message);
  std::vector<BuilderMessage> messagesOf(const std::string& runId);

  void insert(const BuilderProposal& proposal);
  std::optional<BuilderProposal> findProposal(const std::string& id);
  std::vector<BuilderProposal> proposalsOf(const std::string& runId);
  void save(const BuilderProposal& proposal);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
