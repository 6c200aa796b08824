#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"
#include "knowledge/text_extraction.hpp"
#include "knowledge/training_pipeline.hpp"

namespace palvinor::sandbox {

// A file given to the knowledge base, with what extraction made of it.
struct DocumentUpload {
  std::string id;
  std::string chatbotId;
  std::string fileName;
  std::string mimeType;
  std::string bytes;
  Extraction extraction;
  TimePoint uploadedAt;
  // Only the demo seed sets it: a document that is kept but not trained on.
  bool notTrained = false;
  std::string failure;  // overrides the extraction's error (the seed's password-protected file)
};

// One row of the documents list, its status as of the time it was read.
struct LibraryEntry {
  std::string id;
  std::string chatbotId;
  bool isWebPage = false;
  std::string name;  // file name or page title
  std::string url;   // web pages
  std::string s3Uri;
  std::string crawlJobId;
  std::string mimeType;
  std::int64_t fileSize = 0;
  std::int64_t charCount = 0;
  std::int64_t pageCount = 0;
  std::string status;
  std::string errorMessage;
  std::string createdAt;
  std::optional<std::string> processedAt;
};

struct StoredFile {
  std::string chatbotId;
  std::string fileName;
  std::string mimeType;
  std::string bytes;
  bool original = true;  // false: the seeded documents keep their text only
};

// The documents side of a bot's knowledge: uploaded files with their training state next
// to the seeded documents and crawled pages of KnowledgeStore, in the same tables.
class DocumentLibrary {
 public:
  DocumentLibrary(Database& db, Clock clock);

  // Stores the bytes and, for extracted text, its paragraphs as the passages retrieval
  // reads once training is over.
  void add(const DocumentUpload& upload);
  std::vector<LibraryEntry> entries(const std::string& chatbotId);
  // The bot of a listed document or page, or nothing.
  std::optional<std::string> chatbotOf(const std::string& id);
  std::optional<StoredFile> file(const std::string& id);
  // Deletes those documents of the bot with their passages; answers how many went.
  std::int64_t remove(const std::string& chatbotId, const std::vector<std::string>& ids);

  static std::string s3UriOf(const std::string& chatbotId, const std::string& id,
                             const std::string& fileName);

 private:
  Database& db_;
  Clock clock_;
};

}  // namespace palvinor::sandbox
