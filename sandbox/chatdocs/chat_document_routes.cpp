/*
 * Serves the chat-document endpoints under a bot: plan limits, per-conversation upload limits,
 * upload, and processing status. Each handler first resolves the bot through chatbotOf, which gets
 * the user and checks access. It then answers 404 unless every conversation or document it names
 * belongs to that bot. Uploads are checked against chatDocumentPlan and stored in
 * ChatDocumentStore. Their status is never stored but computed by processingAfter from the time
 * since upload.
 */
#include "chatdocs/chat_document_routes.hpp"

#include <algorithm>

#include "access/access_guard.hpp"
#include "chatdocs/processing.hpp"
#include "core/ids.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "shared/uploaded_file.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Readable text files keep at most their first 204800 bytes of content, while the stored size is
// still that of the whole upload.
constexpr std::size_t kMaxKeptText = 200 * 1024;

// Chat documents belong to the chat workspace: seeing the bot is enough, and every
// conversation or document id is checked against that bot.
std::string chatbotOf(Context& c, ChatbotServices chatbots) {
  c.requireUser();
  return AccessGuard(chatbots).chatbot(c, c.param("id")).id;
}

bool isTextType(const std::string& mimeType) { return mimeType.starts_with("text/"); }

}  // namespace

void addChatDocumentRoutes(Router& router, const ChatDocumentDependencies& deps) {
  router.get("/chatbot/:id/chat-documents/tier-limits", [deps](Context& c) {
    chatbotOf(c, deps.chatbots);
    // These are the limits before any upload, hence a file count of 0.
    return ok({{"limits", deps.documents.limits(0)}});
  });

  router.get("/chatbot/:id/chat-documents/upload-limits/:conversationId", [deps](Context& c) {
    const auto chatbotId = chatbotOf(c, deps.chatbots);
    const auto conversationId = c.param("conversationId");
    // An unknown conversation yields no bot, which never equals a bot id, so it gets the same 404
    // as another bot's conversation.
    if (deps.chatbotOfConversation(conversationId) != chatbotId) {
      fail(404, "Conversation not found");
    }
    return ok({{"limits", deps.documents.limits(deps.documents.countIn(conversationId))}});
  });

  router.post("/chatbot/:id/chat-documents/upload", [deps](Context& c) {
    const auto chatbotId = chatbotOf(c, deps.chatbots);
    const auto& request = c.request();
    if (!request.has_file("file")) fail(400, std::vector<std::string>{"file is required"});
    if (!request.has_file("conversationId")) {
      fail(400, std::vector<std::string>{"conversationId is required"});
    }
    // conversationId arrives as a multipart form field beside the file.
    const auto conversationId = request.get_file_value("conversationId").content;
    if (deps.chatbotOfConversation(conversationId) != chatbotId) {
      fail(404, "Conversation not found");
    }
    const auto upload = request.get_file_value("file");
    const auto& plan = chatDocumentPlan();
    // Checks run in order: name, the part's declared content type, size, then the conversation's
    // file count. With maxFiles at 5, a sixth upload gets 403.
    if (upload.filename.empty()) fail(400, std::vector<std::string>{"file must have a name"});
    if (std::find(plan.allowedMimeTypes.begin(), plan.allowedMimeTypes.end(),
                  upload.content_type) == plan.allowedMimeTypes.end()) {
      fail(400, "This file type is not supported on your plan");
    }
    if (static_cast<std::int64_t>(upload.content.size()) > plan.maxFileSize) {
      fail(413, "The file exceeds your plan's file size limit");
    }
    if (deps.documents.countIn(conversationId) >= plan.maxFiles) {
      fail(403, "File limit reached for this conversation");
    }
    // Only the last path segment of the name is kept: it is shown and used in a URI.
    const auto fileName = displayFileName(upload.filename);
    const bool text = isTextType(upload.content_type);
    // Text is kept only for a readable text file. A text file that fails isReadableText is stored
    // with empty text and flagged unreadable, and processingAfter uses that flag.
    ChatDocument document{
        newId(),
        chatbotId,
        conversationId,
        fileName,
        upload.content_type,
        static_cast<std::int64_t>(upload.content.size()),
        text && isReadableText(upload.content) ? upload.content.substr(0, kMaxKeptText) : "",
        text && !isReadableText(upload.content),
        deps.clock(),
    };
    deps.documents.add(document);
    // A new upload always reports pending; the status route computes every later state.
    return created({{"document",
                     {{"id", document.id},
                      {"fileName", document.fileName},
                      {"mimeType", document.mimeType},
                      {"size", document.size},
                      {"conversationId", conversationId},
                      {"processingStatus", "pending"}}}},
                   "Document uploaded");
  });

  router.get("/chatbot/:id/chat-documents/:documentId/status", [deps](Context& c) {
    const auto chatbotId = chatbotOf(c, deps.chatbots);
    // The lookup also filters by bot, so another bot's document id gets 404.
    const auto document = deps.documents.find(chatbotId, c.param("documentId"));
    if (!document) fail(404, "Document not found");
    // Elapsed time is measured from uploadedAt on the same clock that stamped the upload.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(deps.clock() - document->uploadedAt);
    const auto state = processingAfter(elapsed, document->unreadable);
    return ok({{"status",
                {{"id", document->id},
                 {"fileName", document->fileName},
                 {"processingStatus", state.status},
                 {"processingProgress", state.progress}}}});
  });
}

}  // namespace palvinor::sandbox
