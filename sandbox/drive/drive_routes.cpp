/*
 * Serves the Drive routes against the shared demo Drive: status, the consent round trip, listing
 * and import. A user gets a consent address from auth-url. The browser shows the page with GET and
 * answers with POST, which links the state's user. Listing and import refuse anyone without a
 * link. Import turns each chosen file into a document of the chatbot through exportForImport and
 * extractText, and reports the outcome file by file.
 */
#include "drive/drive_routes.hpp"

#include <set>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "drive/consent_page.hpp"
#include "drive/demo_drive.hpp"
#include "drive/drive_export.hpp"
#include "drive/drive_listing.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "knowledge/text_extraction.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Files one import may take, as many as the dialog lets the user choose.
constexpr std::size_t kMaxImportFiles = 10;

std::string withoutEdgeSpaces(const std::string& text) {
  // Trims spaces, tabs, CR and LF at both ends. Text made only of those gives an empty string.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string connectedEmail(DriveDependencies& deps, const User& user) {
  auto email = deps.connections.emailOf(user.id);
  // Used as a guard by listing and import: without a link, the call fails with 400.
  if (!email) fail(400, "Google Drive is not connected");
  return *email;
}

Reply driveStatus(DriveDependencies& deps, Context& c) {
  const auto& user = c.requireUser();
  const auto email = deps.connections.emailOf(user.id);
  json answer = {{"connected", email.has_value()}};
  // The email key is present only when a Drive is connected.
  if (email) answer["email"] = *email;
  return bare(answer);
}

Reply driveAuthUrl(DriveDependencies& deps, Context& c) {
  const auto& user = c.requireUser();
  const auto chatbotId = c.query("chatbotId").value_or("");
  if (chatbotId.empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  // Checked before the state is issued, so no consent address exists for a chatbot the caller may
  // not add knowledge to.
  AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kKnowledgeBase, Action::kAdd);
  // The state carries the caller's id and email and expires kConsentLifetime after the current
  // clock time.
  const auto state = deps.consents.issue({user.id, user.email, deps.clock() + kConsentLifetime});
  return bare({{"url", deps.chatbots.origin.url("/google-drive/consent?state=" + state)}});
}

// One page for an expired, used or unknown state, so the reply does not tell these cases apart.
Reply staleConsentLink() {
  return consentOutcomePage(400, "This link no longer works",
                            "This Google sign-in link has expired, was already used or is not "
                            "valid. Go back to Palvinor and press “Connect Google Drive” again.");
}

Reply showConsent(DriveDependencies& deps, Context& c) {
  const auto state = c.query("state").value_or("");
  // Uses find, not redeem, so reloading the page keeps the state live until it is answered or
  // expires.
  const auto request = deps.consents.find(state, deps.clock());
  if (!request) return staleConsentLink();
  return consentPage(request->email, state);
}

Reply answerConsent(DriveDependencies& deps, Context& c) {
  // The state is what authorises this form; a post from another site's page is refused
  // even before it is looked at.
  const auto origin = c.request().get_header_value("Origin");
  // A post with no Origin header goes on to the state check. A post carrying any other origin gets
  // the stale-link page.
  if (!origin.empty() && origin != deps.chatbots.origin.url("")) return staleConsentLink();
  // The state is redeemed before the decision is read, so Deny also uses it up.
  const auto request = deps.consents.redeem(c.query("state").value_or(""), deps.clock());
  if (!request) return staleConsentLink();
  // Anything other than exactly "allow", including a missing decision, counts as a refusal.
  if (c.query("decision").value_or("") != "allow") {
    return consentOutcomePage(200, "Google Drive was not connected",
                              "Nothing was shared with Palvinor. You can close this tab.");
  }
  // Links the user who asked for the address, not whichever session is sending the form.
  deps.connections.connect(request->userId, request->email, deps.clock());
  return consentOutcomePage(200, "Google Drive connected",
                            "You can close this tab and return to Palvinor.");
}

Reply disconnectDrive(DriveDependencies& deps, Context& c) {
  // Deleting a missing row changes nothing, so the answer is the same whether or not a Drive was
  // linked.
  deps.connections.disconnect(c.requireUser().id);
  return bare({{"connected", false}});
}

int drivePageSizeOf(const Context& c) {
  const auto text = c.query("pageSize");
  if (!text) return kDefaultDrivePageSize;
  // Allowing at most three digits keeps stoi in range. "007" reads as 7, while "0", "101", "" and
  // "ten" all give 400.
  const bool digits = !text->empty() && text->size() <= 3 &&
                      text->find_first_not_of("0123456789") == std::string::npos;
  const int size = digits ? std::stoi(*text) : 0;
  if (size < 1 || size > kMaxDrivePageSize) {
    fail(400, std::vector<std::string>{"pageSize must be an integer from 1 to 100"});
  }
  return size;
}

Reply listDriveFiles(DriveDependencies& deps, Context& c) {
  // Only the presence of a link matters here, since every linked user sees the same demo Drive.
  connectedEmail(deps, c.requireUser());
  const DriveListRequest request{c.query("folderId").value_or(""),
                                 withoutEdgeSpaces(c.query("query").value_or("")),
                                 c.query("pageToken").value_or(""), drivePageSizeOf(c)};
  const auto page = listDrive(demoDrive(), request);
  json files = json::array();
  for (const auto* item : page.files) files.push_back(toJson(*item));
  json answer = {{"files", std::move(files)}};
  if (page.nextPageToken) answer["nextPageToken"] = *page.nextPageToken;
  return bare(answer);
}

Reply importDriveFiles(DriveDependencies& deps, Context& c) {
  const auto& user = c.requireUser();
  const auto& body = c.body();
  std::vector<std::string> problems;
  const auto chatbotId = body.find("chatbotId");
  if (chatbotId == body.end() || !chatbotId->is_string() || chatbotId->get<std::string>().empty()) {
    problems.emplace_back("chatbotId is required");
  }
  const auto fileIds = bodyStringList(body, "fileIds", true, problems);
  // An empty list is reported only when no other problem has already been found.
  if (problems.empty() && fileIds.empty()) problems.emplace_back("Choose at least one file");
  // Counted before duplicates are dropped, so eleven ids that include repeats are still refused.
  if (fileIds.size() > kMaxImportFiles) problems.emplace_back("Choose at most 10 files");
  if (!problems.empty()) fail(400, std::move(problems));
  // chatbotId is a non-empty string at this point, because any problem has already failed the
  // call.
  const auto chatbot =
      AccessGuard(deps.chatbots)
          .chatbot(c, chatbotId->get<std::string>(), Area::kKnowledgeBase, Action::kAdd);
  connectedEmail(deps, user);

  int imported = 0;
  int failed = 0;
  json results = json::array();
  std::set<std::string> seen;
  for (const auto& fileId : fileIds) {
    // A repeated id is skipped and gets no second entry in results.
    if (!seen.insert(fileId).second) continue;
    json result = {{"fileId", fileId}};
    const auto* item = findDriveItem(demoDrive(), fileId);
    if (item == nullptr) {
      result["error"] = "File not found in your Google Drive";
      ++failed;
      results.push_back(std::move(result));
      continue;
    }
    result["name"] = item->name;
    const auto exported = exportForImport(*item);
    // A refusal counts as failed, but the loop goes on, so one bad file does not stop the rest.
    if (const auto* why = std::get_if<std::string>(&exported)) {
      result["error"] = *why;
      ++failed;
    } else {
      const auto& file = std::get<DriveExport>(exported);
      // Each success becomes a new document with a fresh id, the exported bytes and their
      // extracted text, stamped with the injected clock.
      DocumentUpload upload{newId(),       chatbot.id, file.fileName,
                            file.mimeType, file.bytes, extractText(file.mimeType, file.bytes),
                            deps.clock()};
      deps.documents.add(upload);
      result["documentId"] = upload.id;
      ++imported;
    }
    results.push_back(std::move(result));
  }
  return bare({{"imported", imported}, {"failed", failed}, {"results", std::move(results)}});
}

}  // namespace

void addDriveRoutes(Router& router, const DriveDependencies& deps) {
  // The binder hands each handler the dependencies together with the request context.
  const RouteBinder bind(deps);
  router.get("/google-drive/status", bind(driveStatus));
  router.get("/google-drive/auth-url", bind(driveAuthUrl));
  router.get("/google-drive/consent", bind(showConsent));
  router.post("/google-drive/consent", bind(answerConsent));
  router.del("/google-drive/disconnect", bind(disconnectDrive));
  router.get("/google-drive/files", bind(listDriveFiles));
  router.post("/google-drive/import", bind(importDriveFiles));
}

}  // namespace palvinor::sandbox
