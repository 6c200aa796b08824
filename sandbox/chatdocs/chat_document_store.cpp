/*
 * Keeps uploaded chat documents in the chat_documents table, which the constructor creates, and
 * turns rows back into records, passages for answers, and text looked up by URI. Upload time is
 * stored as epoch milliseconds and read back as a TimePoint. Readiness is therefore never stored
 * but recomputed from the clock through processingAfter. A document's URI is built from its id and
 * file name, and documentText accepts only a URI that rebuilds exactly from one of the given bot's
 * documents.
 */
#include "chatdocs/chat_document_store.hpp"

#include "chatdocs/processing.hpp"
#include "shared/text_passages.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// The conversation_id index serves countIn and readyPassages, which both filter by conversation.
constexpr const char* kChatDocumentSchema = R"sql(
CREATE TABLE IF NOT EXISTS chat_documents (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  conversation_id TEXT NOT NULL,
  file_name TEXT NOT NULL,
  mime_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  text TEXT NOT NULL,
  unreadable INTEGER NOT NULL,
  uploaded_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS chat_documents_conv ON chat_documents (conversation_id);
)sql";

// add binds values in this column order and chatDocumentOf reads them back by index in the same
// order, so all three must change together.
constexpr const char* kChatDocumentStoreColumns =
    "id, chatbot_id, conversation_id, file_name, mime_type, size, text, unreadable, uploaded_ms";

// Milliseconds since the clock's epoch. Finer precision is dropped, so an uploadedAt read back can
// be up to 1 ms earlier than the one written.
std::int64_t chatDocumentMillis(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ChatDocument chatDocumentOf(const Row& row) {
  return {row.text(0), row.text(1),         row.text(2),
          row.text(3), row.text(4),         row.integer(5),
          row.text(6), row.integer(7) != 0, TimePoint(std::chrono::milliseconds(row.integer(8)))};
}

}  // namespace

const ChatDocumentPlan& chatDocumentPlan() {
  // Only the list of MIME types an upload may declare is set here.
  static const ChatDocumentPlan plan{
      {"application/pdf", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
       "text/plain", "text/csv", "text/markdown", "image/png", "image/jpeg"},
  };
  return plan;
}

ChatDocumentStore::ChatDocumentStore(Database& db) : db_(db) { db_.runScript(kChatDocumentSchema); }

std::string ChatDocumentStore::s3UriOf(const ChatDocument& document) {
  // The URI is the fixed prefix, then the id, then the file name.
  return "s3://palvinor-sandbox/chat-documents/" + document.id + "/" + document.fileName;
}

void ChatDocumentStore::add(const ChatDocument& d) {
  db_.execute(std::string("INSERT INTO chat_documents (") + kChatDocumentStoreColumns +
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {d.id, d.chatbotId, d.conversationId, d.fileName, d.mimeType, d.size, d.text,
               d.unreadable, chatDocumentMillis(d.uploadedAt)});
}

std::int64_t ChatDocumentStore::countIn(const std::string& conversationId) {
  return db_
      .queryInteger("SELECT COUNT(*) FROM chat_documents WHERE conversation_id = ?",
                    {conversationId})
      .value_or(0);
}

std::optional<ChatDocument> ChatDocumentStore::find(const std::string& chatbotId,
                                                    const std::string& documentId) {
  std::optional<ChatDocument> found;
  db_.query(std::string("SELECT ") + kChatDocumentStoreColumns +
                " FROM chat_documents WHERE id = ? AND chatbot_id = ?",
            {documentId, chatbotId}, [&](const Row& row) { found = chatDocumentOf(row); });
  return found;
}

std::vector<Passage> ChatDocumentStore::readyPassages(const std::string& conversationId,
                                                      TimePoint now) {
  // Loads the conversation's documents oldest first, with id breaking ties. Documents whose
  // processing is not completed at now are skipped, and each completed one is split into
  // paragraphs. Every paragraph becomes a passage carrying the document's URI as source and its
  // file name as title.
  std::vector<ChatDocument> documents;
  db_.query(std::string("SELECT ") + kChatDocumentStoreColumns +
                " FROM chat_documents WHERE conversation_id = ? ORDER BY uploaded_ms, id",
            {conversationId}, [&](const Row& row) { documents.push_back(chatDocumentOf(row)); });
  std::vector<Passage> passages;
  for (const auto& d : documents) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - d.uploadedAt);
    if (processingAfter(elapsed, d.unreadable).status != "completed") continue;
    for (const auto& part : paragraphsOf(d.text)) {
      passages.push_back(
          {part, {{"source", s3UriOf(d)}, {"pageTitle", d.fileName}, {"text", part}}});
    }
  }
  return passages;
}

std::optional<std::pair<std::string, std::string>> ChatDocumentStore::documentText(
    const std::string& chatbotId, const std::string& s3Uri) {
  // Takes the id between the prefix and the next '/', finds it under this bot, and requires the
  // rebuilt URI to equal the one given. For example, prefix + "abc/notes.txt" looks up id abc and
  // matches only if that document's file name is notes.txt, so another bot's document yields
  // nothing.
  const std::string prefix = "s3://palvinor-sandbox/chat-documents/";
  if (!s3Uri.starts_with(prefix)) return std::nullopt;
  const auto id = s3Uri.substr(prefix.size(), s3Uri.find('/', prefix.size()) - prefix.size());
  auto document = find(chatbotId, id);
  if (!document || s3UriOf(*document) != s3Uri) return std::nullopt;
  return std::make_pair(document->fileName, document->text);
}

json ChatDocumentStore::limits(std::int64_t currentFileCount) const {
  const auto& plan = chatDocumentPlan();
  // canUploadMore uses count < maxFiles, the opposite of the upload route's >= refusal.
  // hasEnoughCreditsForUpload is always true.
  return {{"allowedMimeTypes", plan.allowedMimeTypes},
          {"canUploadMore", currentFileCount < plan.maxFiles},
          {"currentFileCount", currentFileCount},
          {"maxFiles", plan.maxFiles},
          {"maxFileSize", plan.maxFileSize},
          {"hasEnoughCreditsForUpload", true},
          {"uploadCreditCost", plan.uploadCreditCost}};
}

}  // namespace palvinor::sandbox
