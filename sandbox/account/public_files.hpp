#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "chatbots/chatbot_access.hpp"

namespace palvinor::sandbox {

// Files anyone may fetch by id at GET /files/public/{id} (bot and profile pictures).
struct PublicFile {
  std::string id;
  std::string accountId;
  std::string mimeType;
};

void createPublicFilesTable(Database& db);

// Stores one file of the account and answers it as the upload routes do:
// {id, name, mimeType, size, url, createdAt}.
nlohmann::json storePublicFile(ChatbotServices& s, const std::string& accountId,
                               const std::string& name, const std::string& mimeType,
                               const std::string& content);

std::optional<PublicFile> findPublicFile(Database& db, const std::string& id);

// The address the file is served at.
std::string publicFileUrl(const ChatbotServices& s, const std::string& id);

}  // namespace palvinor::sandbox
