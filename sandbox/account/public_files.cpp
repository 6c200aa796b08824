/*
 * Stores uploaded files as rows of public_files, with the content kept in the row itself, and
 * finds them again by id. storePublicFile writes one row and returns the JSON the upload route
 * lists, including a URL built from the service origin.
 */
#include "account/public_files.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kFilesSchema = R"sql(
CREATE TABLE IF NOT EXISTS public_files (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  name TEXT NOT NULL,
  mime_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

}  // namespace

void createPublicFilesTable(Database& db) { db.runScript(kFilesSchema); }

std::string publicFileUrl(const ChatbotServices& s, const std::string& id) {
  return s.origin.url("/files/public/" + id);
}

nlohmann::json storePublicFile(ChatbotServices& s, const std::string& accountId,
                               const std::string& name, const std::string& mimeType,
                               const std::string& content) {
  const auto id = newId();
  const auto stamp = toIsoUtc(s.clock());
  // A part sent without a content type is stored as application/octet-stream, and that stored type
  // is also what the reply reports.
  const auto type = mimeType.empty() ? "application/octet-stream" : mimeType;
  s.chatbots.db().execute(
      "INSERT INTO public_files (id, account_id, name, mime_type, size, content, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, accountId, name, type, static_cast<std::int64_t>(content.size()), content, stamp});
  return {{"id", id},
          {"name", name},
          {"mimeType", type},
          {"size", content.size()},
          {"url", publicFileUrl(s, id)},
          {"createdAt", stamp}};
}

std::optional<PublicFile> findPublicFile(Database& db, const std::string& id) {
  std::optional<PublicFile> found;
  // Only the metadata columns are read; the content column is left out of this lookup.
  db.query("SELECT id, account_id, mime_type FROM public_files WHERE id = ?", {id},
           [&](const Row& row) {
             found = PublicFile{row.text(0), row.text(1), row.text(2)};
           });
  return found;
}

}  // namespace palvinor::sandbox
