/*
 * Stores uploaded knowledge files in the database and reads them back for the documents view. add
 * writes an item row, a file row with the raw bytes and the outcome, and one page row per
 * paragraph when training succeeded. entries lists these with seeded documents and crawled pages,
 * and derives each upload's current status from the time since upload by the clock given at
 * construction. file returns the stored bytes or rebuilds a seeded document from its pages, and
 * remove deletes items of one bot with their rows.
 */
#include "knowledge/document_library.hpp"

#include "core/iso_time.hpp"
#include "shared/text_passages.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::milliseconds;

// Times are kept as whole milliseconds since the epoch; anything finer is lost on the way back
// through fromMillis.
std::int64_t millisOf(TimePoint t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

TimePoint fromMillis(std::int64_t ms) { return TimePoint(milliseconds(ms)); }

// notTrained wins over a failure message, and a failure message wins over the extraction. Only a
// readable extraction with neither gives TRAINED.
std::string outcomeName(const DocumentUpload& upload) {
  if (upload.notTrained) return "NOT_TRAINED";
  if (!upload.failure.empty()) return "FAILED";
  return upload.extraction.outcome == ExtractionOutcome::kUnreadable ? "FAILED" : "TRAINED";
}

// Reverses outcomeName; any other text reads as trained.
TrainingOutcome outcomeOf(const std::string& name) {
  if (name == "NOT_TRAINED") return TrainingOutcome::kNotTrained;
  return name == "FAILED" ? TrainingOutcome::kFailed : TrainingOutcome::kTrained;
}

std::string mimeTypeByName(const std::string& fileName) {
  // Judges the type from the file name alone and falls back to application/octet-stream.
  return knowledgeMimeType("", fileName).value_or("application/octet-stream");
}

}  // namespace

DocumentLibrary::DocumentLibrary(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}

std::string DocumentLibrary::s3UriOf(const std::string& chatbotId, const std::string& id,
                                     const std::string& fileName) {
  return "s3://palvinor-sandbox/knowledge/" + chatbotId + "/" + id + "/" + fileName;
}

void DocumentLibrary::add(const DocumentUpload& upload) {
  const auto outcome = outcomeName(upload);
  // An explicit failure message replaces the extraction's error message.
  const auto error = upload.failure.empty() ? upload.extraction.errorMessage : upload.failure;
  db_.transaction([&] {
    // INSERT OR IGNORE leaves the rows of an existing id untouched, so adding the same upload
    // twice keeps the first.
    db_.execute(
        "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
        "created_at) VALUES (?, ?, 'file', ?, ?, '', ?)",
        {upload.id, upload.chatbotId, upload.fileName,
         s3UriOf(upload.chatbotId, upload.id, upload.fileName), toIsoUtc(upload.uploadedAt)});
    db_.execute(
        "INSERT OR IGNORE INTO knowledge_files (item_id, mime_type, file_size, content, outcome, "
        "error_message, uploaded_ms) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {upload.id, upload.mimeType, static_cast<std::int64_t>(upload.bytes.size()),
         SqlBlob{upload.bytes}, outcome,
         error.empty() ? std::optional<std::string>() : std::optional<std::string>(error),
         millisOf(upload.uploadedAt)});
    // Only trained files get page rows, so failed and untrained files add no text.
    if (outcome != "TRAINED") return;
    const auto parts = paragraphsOf(upload.extraction.text);
    // Pages are numbered from 1 in paragraph order.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      db_.execute("INSERT OR IGNORE INTO knowledge_pages (item_id, page, text) VALUES (?, ?, ?)",
                  {upload.id, static_cast<std::int64_t>(i + 1), parts[i]});
    }
  });
}

std::vector<LibraryEntry> DocumentLibrary::entries(const std::string& chatbotId) {
  const auto now = clock_();
  std::vector<LibraryEntry> out;
  // Q&A pairs and snippets are excluded. An item with a knowledge_ready row stays hidden until its
  // ready_ms reaches now.
  db_.query(
      "SELECT i.id, i.kind, i.title, i.source, i.job_id, i.created_at, "
      "(SELECT COUNT(*) FROM knowledge_pages p WHERE p.item_id = i.id), "
      "(SELECT COALESCE(SUM(LENGTH(p.text)), 0) FROM knowledge_pages p WHERE p.item_id = i.id), "
      "f.mime_type, f.file_size, f.outcome, f.error_message, f.uploaded_ms "
      "FROM knowledge_items i LEFT JOIN knowledge_files f ON f.item_id = i.id "
      // A crawled page shows from the moment its crawl found it.
      "LEFT JOIN knowledge_ready r ON r.item_id = i.id "
      "WHERE i.chatbot_id = ? AND i.kind IN ('document', 'file', 'webpage') "
      "AND (r.item_id IS NULL OR r.ready_ms <= ?) ORDER BY i.id",
      {chatbotId, millisOf(now)}, [&](const Row& row) {
        LibraryEntry entry;
        entry.id = row.text(0);
        entry.chatbotId = chatbotId;
        entry.isWebPage = row.text(1) == "webpage";
        entry.name = row.text(2);
        (entry.isWebPage ? entry.url : entry.s3Uri) = row.text(3);
        entry.crawlJobId = row.optionalText(4).value_or("");
        entry.createdAt = row.text(5);
        entry.pageCount = row.integer(6);
        entry.charCount = row.integer(7);
        // Items without a file row report the characters of their pages as their size.
        if (row.isNull(8)) {
          // Seeded documents and crawled pages were trained before the sandbox started.
          entry.mimeType = entry.isWebPage ? "text/html" : mimeTypeByName(entry.name);
          entry.fileSize = entry.charCount;
          entry.status = "COMPLETED";
          entry.processedAt = entry.createdAt;
        } else {
          entry.mimeType = row.text(8);
          entry.fileSize = row.integer(9);
          const auto uploadedAt = fromMillis(row.integer(12));
          // The status comes from the time elapsed since upload together with the stored outcome.
          entry.status = trainingStatusAfter(
              std::chrono::duration_cast<milliseconds>(now - uploadedAt), outcomeOf(row.text(10)));
          // processedAt is the upload time plus kTrainingTime, and it is set only once training
          // has finished one way or the other.
          if (entry.status == "COMPLETED" || entry.status == "FAILED") {
            entry.processedAt = toIsoUtc(uploadedAt + kTrainingTime);
          }
          if (entry.status == "FAILED") entry.errorMessage = row.optionalText(11).value_or("");
          // Until the status is COMPLETED the character count reads 0.
          if (entry.status != "COMPLETED") entry.charCount = 0;
        }
        out.push_back(std::move(entry));
      });
  return out;
}

// Only files, documents and web pages are found; the id of a Q&A pair or snippet gives nothing.
std::optional<std::string> DocumentLibrary::chatbotOf(const std::string& id) {
  std::optional<std::string> found;
  db_.query(
      "SELECT chatbot_id FROM knowledge_items WHERE id = ? AND kind IN ('document', 'file', "
      "'webpage')",
      {id}, [&](const Row& row) { found = row.text(0); });
  return found;
}

std::optional<StoredFile> DocumentLibrary::file(const std::string& id) {
  std::optional<StoredFile> found;
  db_.query(
      "SELECT i.chatbot_id, i.title, f.mime_type, f.content FROM knowledge_items i "
      "JOIN knowledge_files f ON f.item_id = i.id WHERE i.id = ?",
      {id}, [&](const Row& row) {
        // The bytes exactly as uploaded, with the last flag true.
        found = StoredFile{row.text(0), row.text(1), row.text(2), row.text(3), true};
      });
  if (found) return found;
  // Otherwise a seeded document is rebuilt from its pages in order, each page followed by a blank
  // line. Web pages and items without pages give nothing.
  db_.query(
      "SELECT i.chatbot_id, i.title, p.text FROM knowledge_items i JOIN knowledge_pages p ON "
      "p.item_id = i.id WHERE i.id = ? AND i.kind = 'document' ORDER BY p.page",
      {id}, [&](const Row& row) {
        if (!found) found = StoredFile{row.text(0), row.text(1), "text/plain", "", false};
        found->bytes += row.text(2) + "\n\n";
      });
  return found;
}

std::int64_t DocumentLibrary::remove(const std::string& chatbotId,
                                     const std::vector<std::string>& ids) {
  std::int64_t removed = 0;
  db_.transaction([&] {
    for (const auto& id : ids) {
      // The bot check skips ids that belong to another bot. An id listed twice counts once,
      // because its second delete removes nothing.
      const auto gone = db_.execute(
          "DELETE FROM knowledge_items WHERE id = ? AND chatbot_id = ? AND kind IN ('document', "
          "'file', 'webpage')",
          {id, chatbotId});
      if (gone == 0) continue;
      // Child rows are deleted only after their item was, inside the same transaction.
      db_.execute("DELETE FROM knowledge_pages WHERE item_id = ?", {id});
      db_.execute("DELETE FROM knowledge_files WHERE item_id = ?", {id});
      db_.execute("DELETE FROM knowledge_ready WHERE item_id = ?", {id});
      removed += gone;
    }
  });
  return removed;
}

}  // namespace palvinor::sandbox
