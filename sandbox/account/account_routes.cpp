/*
 * Registers the account-wide meter routes and the public file upload and download routes, each
 * handler taking the shared chatbot services and the request context. The meter handlers require a
 * signed-in account member and read the plan and the chatbot totals of the caller's account. The
 * file handlers store and serve bytes in the public_files table, which addAccountRoutes creates
 * before binding anything.
 */
#include "account/account_routes.hpp"

#include <optional>
#include <utility>

#include "account/public_files.hpp"
#include "account/usage_figures.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPublicFileBytes = 5 * 1024 * 1024;
constexpr std::size_t kMaxPublicFiles = 10;

Reply usage(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  requireAccountMember(user);
  return ok(accountUsage(s.plans.find(user.accountId), s.chatbots.totals(user.accountId)));
}

Reply allocation(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  requireAccountMember(user);
  // Keeps the database locked while both the totals and the bot list are read for the allocation
  // reply.
  auto lock = s.chatbots.db().lock();
  return ok(messageAllocation(s.plans.find(user.accountId), s.chatbots.totals(user.accountId),
                              s.chatbots.all(user.accountId)));
}

Reply features(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  requireAccountMember(user);
  const auto seats =
      s.chatbots.db()
          .queryInteger("SELECT COUNT(*) FROM users WHERE account_id = ?", {user.accountId})
          .value_or(1);
  return ok({{"featureUsage", featureUsage(s.plans.find(user.accountId),
                                           s.chatbots.totals(user.accountId), seats)}});
}

// Only raster images keep their type: anything else (SVG and HTML included) could run
// script on the sandbox's origin, so it goes out as plain bytes.
std::string servedType(const std::string& type) {
  for (const char* image : {"image/png", "image/jpeg", "image/gif", "image/webp", "image/avif"}) {
    if (type == image) return type;
  }
  return "application/octet-stream";
}

Reply getPublicFile(ChatbotServices& s, Context& c) {
  const auto id = c.param("id");
  // Malformed ids are refused before querying, with the same 404 as an unknown id.
  if (!isId(id)) fail(404, "File not found");
  auto& db = s.chatbots.db();
  std::optional<Reply> reply;
  db.query("SELECT mime_type, content FROM public_files WHERE id = ?", {id},
           [&](const Row& row) { reply = file(row.text(1), servedType(row.text(0))); });
  if (!reply) fail(404, "File not found");
  return *reply;
}

Reply uploadPublicFiles(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  const auto& request = c.request();
  if (!request.is_multipart_form_data()) fail(400, "Send the files as a multipart form");
  const auto range = request.files.equal_range("files");
  json files = json::array();
  std::vector<const httplib::MultipartFormData*> accepted;
  for (auto it = range.first; it != range.second; ++it) {
    const auto& part = it->second;
    // Every part is checked before anything is stored, so one oversized file refuses the whole
    // upload and nothing is written. The limit is 5 * 1024 * 1024 = 5,242,880 bytes.
    if (part.content.size() > kMaxPublicFileBytes) {
      fail(413, "File too large: " + part.filename + " (at most 5 MB)");
    }
    accepted.push_back(&part);
  }
  // The count limits are checked only after every size has passed; eleven parts of 1 KB each fail
  // with 400 and store nothing.
  if (accepted.empty()) fail(400, std::vector<std::string>{"files should not be empty"});
  if (accepted.size() > kMaxPublicFiles) fail(400, "At most 10 files per upload");
  for (const auto* part : accepted) {
    files.push_back(
        storePublicFile(s, user.accountId, part->filename, part->content_type, part->content));
  }
  return created({{"files", files}}, "Files uploaded");
}

}  // namespace

void addAccountRoutes(Router& router, ChatbotServices services) {
  // The table exists before the first request, not created by each.
  createPublicFilesTable(services.chatbots.db());
  const RouteBinder bind(std::move(services));
  router.get("/chatbot/analytics/user", bind(usage));
  router.get("/chatbot/analytics/message-allocation", bind(allocation));
  router.get("/user/feature-usage/status", bind(features));
  router.post("/files/public", bind(uploadPublicFiles));
  router.get("/files/public/:id", bind(getPublicFile));
  // The same bytes under the path the service's CDN serves bot pictures from.
  router.get("/files/cdn/:id", bind(getPublicFile));
}

}  // namespace palvinor::sandbox
