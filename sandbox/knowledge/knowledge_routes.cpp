/*
 * Registers the knowledge routes: the document and training routes, three paged read-only lists
 * over KnowledgeStore, and a citation download in two steps. The first step finds a document's
 * text by s3 URI, in KnowledgeStore and then in the chat document store, and issues a random token
 * held in a DownloadLinks map. The second step redeems the token with no user check and returns
 * the text. Both citation routes share one DownloadLinks instance through a shared_ptr, and its
 * mutex guards the map.
 */
#include "knowledge/knowledge_routes.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "access/access_guard.hpp"
#include "crypto/random.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "knowledge/document_routes.hpp"
#include "knowledge/training_routes.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr auto kLinkLifetime = std::chrono::minutes(10);

// The chat workspace reads these lists (its source counts) and the citation links, so
// seeing the bot is enough.
std::string requireChatbot(Context& c, ChatbotServices chatbots) {
  c.requireUser();
  const auto id = c.query("chatbotId");
  if (!id || id->empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  return AccessGuard(chatbots).chatbot(c, *id).id;
}

// Short-lived download links: the browser that opens one carries no token, so the
// random link itself is the credential, and it stops working after ten minutes.
class DownloadLinks {
 public:
  // Expired links are purged only here, when a new one is issued; the token is 24 random bytes in
  // hex.
  std::string issue(std::string fileName, std::string text, TimePoint now) {
    std::scoped_lock lock(mutex_);
    std::erase_if(links_, [now](const auto& entry) { return entry.second.expires <= now; });
    auto token = toHex(randomBytes(24));
    links_[token] = {std::move(fileName), std::move(text), now + kLinkLifetime};
    return token;
  }

  // Redeeming leaves the link in place, so it opens any number of times until it expires; a link
  // whose expiry equals now is already refused.
  std::optional<std::pair<std::string, std::string>> redeem(const std::string& token,
                                                            TimePoint now) {
    std::scoped_lock lock(mutex_);
    auto it = links_.find(token);
    if (it == links_.end() || it->second.expires <= now) return std::nullopt;
    return std::make_pair(it->second.fileName, it->second.text);
  }

 private:
  struct Link {
    std::string fileName;
    std::string text;
    TimePoint expires;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Link> links_;
};

template <typename List>
void addList(Router& router, const std::string& path, const std::string& listName,
             ChatbotServices chatbots, List list) {
  // The lambda holds copies of list, chatbots and listName, so they outlive the call to addList.
  router.get(path, [list, chatbots, listName](Context& c) {
    const auto chatbotId = requireChatbot(c, chatbots);
    const auto page = c.paging(KnowledgeStore::sortColumns());
    // list returns one page of rows as JSON and the total over all of the bot's rows of that kind.
    auto [docs, total] = list(chatbotId, page);
    // The chat workspace reads `docs`, the knowledge view the list under its own name.
    auto reply = paged(docs, page, total);
    reply.json["data"][listName] = std::move(docs);
    return reply;
  });
}

}  // namespace

void addKnowledgeRoutes(Router& router, const KnowledgeDependencies& deps) {
  // The list lambdas capture a pointer to the store itself rather than deps, which is only
  // borrowed for this call.
  auto* knowledge = &deps.knowledge;
  addDocumentRoutes(router, deps);
  addTrainingRoutes(router, deps);
  addList(router, "/crawl/jobs", "crawlJobs", deps.chatbots,
          [knowledge](const std::string& id, const PageQuery& p) {
            return knowledge->listCrawlJobs(id, p);
          });
  addList(
      router, "/qna", "qnaPairs", deps.chatbots,
      [knowledge](const std::string& id, const PageQuery& p) { return knowledge->listQna(id, p); });
  addList(router, "/text-training", "textTrainings", deps.chatbots,
          [knowledge](const std::string& id, const PageQuery& p) {
            return knowledge->listTexts(id, p);
          });

  auto links = std::make_shared<DownloadLinks>();
  router.get("/chatbot/citation/download", [deps, links](Context& c) {
    const auto chatbotId = requireChatbot(c, deps.chatbots);
    const auto s3Uri = c.query("s3Uri");
    if (!s3Uri || !s3Uri->starts_with("s3://")) {
      fail(400, std::vector<std::string>{"s3Uri must be an s3 URI"});
    }
    auto document = deps.knowledge.documentText(chatbotId, *s3Uri);
    // Falls back to documents attached in chats when the knowledge base has none with that URI for
    // this bot.
    if (!document) document = deps.chatDocuments.documentText(chatbotId, *s3Uri);
    if (!document) fail(404, "Document not found");
    const auto token = links->issue(document->first, document->second, deps.clock());
    // The link is built on the Host header the request arrived with, so it points back at this
    // server as the client reached it.
    const auto host = c.request().get_header_value("Host");
    const auto url = "http://" + (host.empty() ? std::string("127.0.0.1:5000") : host) +
                     "/chatbot/citation/file/" + token;
    // expiresIn is the link lifetime in seconds, 600.
    return ok({{"downloadUrl", url},
               {"fileName", document->first},
               {"expiresIn", std::chrono::seconds(kLinkLifetime).count()}});
  });

  // The document behind a download link, as text (the sandbox keeps no original files).
  router.get("/chatbot/citation/file/:token", [deps, links](Context& c) {
    auto document = links->redeem(c.param("token"), deps.clock());
    if (!document) fail(404, "This download link has expired");
    // The file body is the document's name, a blank line, then its page text.
    return file(document->first + "\n\n" + document->second, "text/plain; charset=utf-8");
  });
}

}  // namespace palvinor::sandbox
