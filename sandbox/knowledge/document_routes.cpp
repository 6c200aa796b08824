/*
 * HTTP handlers for a bot's uploaded and seeded documents: listing, statistics, upload, bulk
 * delete and download, all registered by addDocumentRoutes. Each handler first requires a
 * signed-in user and then resolves the bot through AccessGuard before it reads or changes
 * DocumentLibrary. Upload, delete and download also name the knowledge-base area and an action.
 * Listing and statistics both read the bot's entire entry list, and the document_listing helpers
 * then filter, sort and page it in memory.
 */
#include "knowledge/document_routes.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "knowledge/document_listing.hpp"
#include "knowledge/text_extraction.hpp"
#include "shared/record_filter.hpp"
#include "shared/uploaded_file.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// A user must be signed in before the query is looked at; a missing or empty chatbotId is a 400.
std::string chatbotIdFromQuery(Context& c) {
  c.requireUser();
  const auto id = c.query("chatbotId");
  if (!id || id->empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  return *id;
}

// The status is checked against documentStatuses, so an unknown value is a 400 rather than an
// empty list; the search is taken as given.
DocumentSelection selectionFromQuery(const Context& c) {
  DocumentSelection selection{c.query("search").value_or(""), c.query("status").value_or("")};
  const auto& statuses = documentStatuses();
  if (!selection.status.empty() &&
      std::ranges::find(statuses, selection.status) == statuses.end()) {
    fail(400, std::vector<std::string>{
                  "status must be one of: PENDING, QUEUED, PROCESSING, COMPLETED, FAILED, "
                  "NOT_TRAINED"});
  }
  return selection;
}

// Attachment names go into a header: a plain ASCII fallback with anything that could
// end the quoted string or the header replaced, and the exact name percent-encoded.
std::string contentDisposition(const std::string& fileName) {
  std::string plain;
  std::string encoded;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char ch : fileName) {
    // Example: the name my "q".txt gives the plain name my _q_.txt and the encoded name
    // my%20%22q%22.txt.
    plain += (ch < 0x20 || ch >= 0x7f || ch == '"' || ch == '\\') ? '_' : static_cast<char>(ch);
    if (std::isalnum(ch) || ch == '.' || ch == '-' || ch == '_') {
      encoded += static_cast<char>(ch);
    } else {
      encoded += '%';
      // High nibble then low nibble of the byte, as uppercase hex.
      encoded += kHex[ch >> 4];
      encoded += kHex[ch & 0x0f];
    }
  }
  return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + encoded;
}

// The total handed to paged is the count after filtering, not the bot's whole list, so the page
// counts follow the search and status.
Reply listDocuments(KnowledgeDependencies& deps, Context& c) {
  const auto chatbot = AccessGuard(deps.chatbots).chatbot(c, chatbotIdFromQuery(c));
  const auto page = c.paging(documentSortColumns());
  const auto selection = selectionFromQuery(c);
  const auto chosen = selectAndSort(deps.documents.entries(chatbot.id), selection, page);
  json docs = json::array();
  // pageOf slices the list that is already sorted; docs goes to paged before it is moved under
  // data.documents.
  for (const auto& entry : pageOf(chosen, page)) docs.push_back(toJson(entry));
  auto reply = paged(docs, page, static_cast<std::int64_t>(chosen.size()));
  reply.json["data"]["documents"] = std::move(docs);
  return reply;
}

Reply documentAnalyticsOf(KnowledgeDependencies& deps, Context& c) {
  const auto chatbot = AccessGuard(deps.chatbots).chatbot(c, chatbotIdFromQuery(c));
  return ok(documentAnalytics(deps.documents.entries(chatbot.id)));
}

// Access is checked before size and type, so a caller without add rights on the bot gets the
// access error whatever the file is.
Reply uploadDocument(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  const auto& request = c.request();
  std::vector<std::string> problems;
  if (!request.has_file("file")) problems.emplace_back("file is required");
  // chatbotId arrives as a part of the multipart body and is read with the same part accessors as
  // the file.
  if (!request.has_file("chatbotId")) problems.emplace_back("chatbotId is required");
  if (!problems.empty()) fail(400, std::move(problems));
  const auto chatbot = AccessGuard(deps.chatbots)
                           .chatbot(c, request.get_file_value("chatbotId").content,
                                    Area::kKnowledgeBase, Action::kAdd);
  const auto part = request.get_file_value("file");
  if (part.content.size() > kMaxKnowledgeFileBytes) {
    fail(413, "The file is too large: the knowledge base takes files up to 25 MB");
  }
  const auto fileName = displayFileName(part.filename);
  const auto mimeType = knowledgeMimeType(part.content_type, fileName);
  if (!mimeType) {
    fail(400, "This file type is not supported: upload PDF, DOCX, TXT, Markdown, CSV or HTML");
  }
  // Text extraction runs here, during the request; notTrained and failure keep their defaults.
  DocumentUpload upload{newId(),     chatbot.id,   fileName,
                        *mimeType,   part.content, extractText(*mimeType, part.content),
                        deps.clock()};
  deps.documents.add(upload);
  // The reply always says PENDING; the status the list shows later comes from DocumentLibrary.
  return created({{"id", upload.id},
                  {"chatbotId", chatbot.id},
                  {"fileName", upload.fileName},
                  {"mimeType", upload.mimeType},
                  {"fileSize", static_cast<std::int64_t>(upload.bytes.size())},
                  {"status", "PENDING"},
                  {"uploadedAt", toIsoUtc(upload.uploadedAt)}},
                 "Document uploaded");
}

// Only documents the caller saw go: every id must be a document of that bot (else
// nothing is deleted), and with a search only those matching it.
Reply deleteDocuments(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  const auto& body = c.body();
  std::vector<std::string> problems;
  // The ids to delete come in a field named jobIds.
  const auto ids = bodyStringList(body, "jobIds", false, problems);
  const auto excludeIds = bodyStringList(body, "excludeIds", false, problems);
  const bool selectAll = bodyFlag(body, "isSelectAll", problems);
  DocumentSelection selection;
  // A null search counts as absent. The body carries no status filter, so only the search narrows
  // the deletion.
  if (auto it = body.find("search"); it != body.end() && !it->is_null()) {
    if (it->is_string()) {
      selection.search = it->get<std::string>();
    } else {
      problems.emplace_back("search must be a string");
    }
  }
  const auto chatbotId = body.find("chatbotId");
  if (chatbotId == body.end() || !chatbotId->is_string() || chatbotId->get<std::string>().empty()) {
    problems.emplace_back("chatbotId is required");
  }
  if (!problems.empty()) fail(400, std::move(problems));
  // This runs after the field errors, so a malformed body reports those first; with isSelectAll no
  // ids are needed.
  if (!selectAll && ids.empty()) fail(400, "Choose at least one document to delete");
  const auto chatbot =
      AccessGuard(deps.chatbots)
          .chatbot(c, chatbotId->get<std::string>(), Area::kKnowledgeBase, Action::kDelete);

  const auto entries = deps.documents.entries(chatbot.id);
  std::set<std::string> ofChatbot;
  for (const auto& entry : entries) ofChatbot.insert(entry.id);
  // Any listed id outside the bot stops the whole request with 404 before anything is removed;
  // with isSelectAll the ids are still checked.
  for (const auto& id : ids) {
    if (!ofChatbot.contains(id)) fail(404, "Document not found");
  }
  const std::set<std::string> chosen(ids.begin(), ids.end());
  const std::set<std::string> excluded(excludeIds.begin(), excludeIds.end());
  std::vector<std::string> doomed;
  // Example: entries a, b, c with isSelectAll, excludeIds [b] and no search remove a and c;
  // without isSelectAll, jobIds [a, c] and search "x" remove whichever of a and c has x in its
  // name.
  for (const auto& entry : entries) {
    const bool picked = selectAll ? !excluded.contains(entry.id) : chosen.contains(entry.id);
    if (picked && selects(selection, entry)) doomed.push_back(entry.id);
  }
  // deletedCount is what remove reports, which can be less than the ids sent when the search drops
  // some.
  return ok({{"deletedCount", deps.documents.remove(chatbot.id, doomed)}}, "Documents deleted");
}

Reply downloadDocument(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  const auto id = c.param("id");
  // rowChatbot takes the bot from chatbotOf, so an unknown id fails with "Document not found"
  // before the file is read.
  AccessGuard(deps.chatbots)
      .rowChatbot(c, deps.documents.chatbotOf(id), "Document not found", Area::kKnowledgeBase,
                  Action::kView);
  auto stored = deps.documents.file(id);
  if (!stored) fail(404, "Document not found");
  // Seeded documents keep only their text, so that is what they download as.
  auto reply = file(std::move(stored->bytes),
                    stored->original ? stored->mimeType : "text/plain; charset=utf-8");
  // The header carries both the ASCII name and the encoded exact name; nosniff tells browsers not
  // to guess a type other than the one sent.
  reply.headers = {{"Content-Disposition", contentDisposition(stored->fileName)},
                   {"X-Content-Type-Options", "nosniff"}};
  return reply;
}

}  // namespace

void addDocumentRoutes(Router& router, const KnowledgeDependencies& deps) {
  const RouteBinder bind(deps);
  router.get("/crawl/documents", bind(listDocuments));
  router.get("/crawl/analytics", bind(documentAnalyticsOf));
  router.post("/documents/upload", bind(uploadDocument));
  router.acceptLargeBodies("/documents/upload");
  router.del("/crawl/documents", bind(deleteDocuments));
  router.get("/documents/download/:id", bind(downloadDocument));
}

}  // namespace palvinor::sandbox
