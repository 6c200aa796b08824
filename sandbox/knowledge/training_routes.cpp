#include "knowledge/training_routes.hpp"

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "http/validation.hpp"
#include "knowledge/demo_site.hpp"
#include "knowledge/site_crawler.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::size_t kMaxTextCharacters = 100'000;
constexpr std::size_t kMaxTitleCharacters = 60;
// A crawl of a site out of reach counts this many pages for a whole site, one for a page.
constexpr int kPagesOfASite = 6;
// How deep "the whole site" (maxDepth -1) goes on the sandbox's own site.
constexpr int kWholeSiteDepth = 5;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A snippet has no title of its own: its first line stands in, cut at a character
// boundary.
std::string titleOf(const std::string& content) {
  auto line = content.substr(0, content.find('\n'));
  if (line.size() <= kMaxTitleCharacters) return line;
  auto cut = kMaxTitleCharacters;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return line.substr(0, cut) + "…";
}

// Only http(s) addresses with a host name (and port): anything else is no website to crawl.
bool isWebAddress(const std::string& url) {
  static const std::string kHostCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:";
  for (const std::string scheme : {"http://", "https://"}) {
    if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) {
      const auto end = url.find_first_of("/?#", scheme.size());
      const auto host =
          url.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
      return !host.empty() && host.find_first_not_of(kHostCharacters) == std::string::npos;
    }
  }
  return false;
}

// A bare address ("docs.example.com/start") means https, as the app reads it when it picks the
// mode.
std::string withScheme(const std::string& url) {
  const auto mark = url.find("://");
  const bool hasScheme =
      mark != std::string::npos && mark > 0 &&
      url.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") >=
          mark;
  return hasScheme ? url : "https://" + url;
}

// Trimmed: a blank entry would be a passage nothing can match.
std::string checkedText(const std::string& name, const std::string& value, std::size_t maxBytes) {
  auto text = trimmed(value);
  if (text.empty() || text.size() > maxBytes) {
    fail(400, std::vector<std::string>{name + " must be between 1 and " + std::to_string(maxBytes) +
                                       " characters"});
  }
  return text;
}

Reply addTextTraining(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  auto chatbotId = fields.requiredString("chatbotId");
  auto content = fields.requiredString("content");
  fields.finish();
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kKnowledgeBase, Action::kAdd);
  const auto text = checkedText("content", *content, kMaxTextCharacters);
  const auto id = newId();
  const auto now = toIsoUtc(deps.clock());
  deps.knowledge.addText(chatbot.id, id, titleOf(text), text, now);
  return created({{"id", id}, {"chatbotId", chatbot.id}, {"content", text}, {"createdAt", now}},
                 "Text added");
}

Reply addQnaPair(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  auto chatbotId = fields.requiredString("chatbotId");
  auto question = fields.requiredString("question");
  auto answer = fields.requiredString("answer");
  fields.finish();
  const auto chatbot = AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kQna, Action::kAdd);
  const auto asked = checkedText("question", *question, 1000);
  const auto answered = checkedText("answer", *answer, 10'000);
  const auto id = newId();
  const auto now = toIsoUtc(deps.clock());
  deps.knowledge.addQna(chatbot.id, id, asked, answered, now);
  return created({{"id", id},
                  {"chatbotId", chatbot.id},
                  {"question", asked},
                  {"answer", answered},
                  {"createdAt", now}},
                 "Q&A added");
}

Reply startCrawlJob(KnowledgeDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  auto chatbotId = fields.requiredString("chatbotId");
  auto url = fields.requiredString("url");
  fields.finish();
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kKnowledgeBase, Action::kAdd);
  const auto address = withScheme(trimmed(*url));
  if (!isWebAddress(address)) fail(400, std::vector<std::string>{"url must be an http(s) URL"});
  const auto& body = c.body();
  const auto depth = body.find("maxDepth");
  const bool onePage = depth != body.end() && depth->is_number_integer() && *depth == 0;
  // Only the sandbox's own site is fetched: the sandbox never reaches out to the network, so a
  // crawl cannot be aimed at other hosts; any other site is counted but holds nothing.
  const auto ownSite = [&](const std::string& pageUrl) -> std::optional<std::string> {
    const auto path = pathOnHost(pageUrl, c.request().get_header_value("Host"));
    return path ? demoSitePage(*path) : std::nullopt;
  };
  const auto pages =
      crawlSite(address, {.maxDepth = onePage ? 0 : kWholeSiteDepth, .maxPages = 50}, ownSite);
  const auto id = newId();
  deps.knowledge.startCrawl(chatbot.id, id, address, pages, onePage ? 1 : kPagesOfASite);
  return created({{"id", id},
                  {"chatbotId", chatbot.id},
                  {"url", address},
                  {"jobType", "CRAWL"},
                  {"status", "PENDING"},
                  {"urlsCrawled", 0},
                  {"createdAt", toIsoUtc(deps.clock())}},
                 "Crawl started");
}

}  // namespace

void addTrainingRoutes(Router& router, const KnowledgeDependencies& deps) {
  const RouteBinder bind(deps);
  router.post("/text-training", bind(addTextTraining));
  router.post("/qna", bind(addQnaPair));
  router.post("/crawl/jobs", bind(startCrawlJob));
  // The site a crawl can walk: public pages, as a web site's are.
  const auto servePage = [](Context& c) {
    const auto page = demoSitePage(c.request().path);
    if (!page) fail(404, "Cannot GET " + c.request().path);
    auto reply = file(*page, "text/html; charset=utf-8");
    reply.headers.emplace_back("Content-Security-Policy", "default-src 'none'");
    return reply;
  };
  router.get(kDemoSiteRoot, servePage);
  router.get(std::string(kDemoSiteRoot) + ":page", servePage);
  router.get(std::string(kDemoSiteRoot) + ":folder/:page", servePage);
}

}  // namespace palvinor::sandbox
