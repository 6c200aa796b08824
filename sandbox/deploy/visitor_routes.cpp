/*
 * Serves the embeddable widget script, the share page and the visitor API behind them. Each POST
 * handler first validates its body fields. It then passes admit, which loads the public bot and
 * refuses origins the domain allowlist leaves out, before any other check. When no login is
 * required, the session call gives the visitor a token; otherwise the visitor requests a sign-in
 * code shown through announce and trades it for a token. Chat then checks the token, the email
 * list, whether the bot is active, the message and the rate limit before composing an answer from
 * the bot's knowledge passages.
 */
#include <algorithm>
#include <cctype>

#include "access/access_guard.hpp"
#include "conversations/reply_composer.hpp"
#include "crypto/digest.hpp"
#include "deploy/deploy_routes.hpp"
#include "deploy/deploy_settings.hpp"
#include "deploy/origin_allowlist.hpp"
#include "deploy/widget_look.hpp"
#include "deploy/widget_script.hpp"
#include "http/html_text.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxVisitorMessage = 4000;
constexpr std::size_t kMaxSnippet = 280;
// A single address may request at most 5 codes per bot within any 10 minutes.
constexpr int kCodeRequestsPerWindow = 5;
constexpr std::chrono::minutes kCodeRequestWindow{10};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// The bot as a visitor reaches it, refused (403) to pages the domain allowlist leaves out.
// The service's own pages (the share page) are always let in. Browsers name the calling
// page in `Origin` on every POST, which is why the widget only posts.
struct Admitted {
  Chatbot chatbot;
  DeploySettings settings;
};
Admitted admit(const DeployDependencies& deps, Context& c) {
  auto chatbot = AccessGuard(deps.chatbots).publicChatbot(c.param("id"));
  auto settings = readDeploySettings(chatbot.settings);
  const auto origin = c.request().get_header_value("Origin");
  // Requests from the service's own origin, such as the share page, skip the allowlist. Any other
  // origin must parse and match an entry while the allowlist is on.
  if (settings.domainActive && origin != deps.chatbots.origin.url("") &&
      !originAllowed(origin, settings.domains)) {
    fail(403, "This website is not allowed to embed this agent");
  }
  return {std::move(chatbot), std::move(settings)};
}

// A private bot always needs a login, even when the whitelist switch is off.
bool requiresLogin(const Admitted& a) { return a.settings.whitelistEnabled || !a.chatbot.isPublic; }

bool authorized(const DeploySettings& settings, const std::string& email) {
  return std::any_of(settings.authorizedEmails.begin(), settings.authorizedEmails.end(),
                     [&](const std::string& allowed) { return lower(allowed) == email; });
}

// A citation as a visitor sees it: where it comes from and the quoted snippet, no more.
json visitorCitation(const json& citation, std::size_t n) {
  const auto source = citation.value("source", std::string());
  auto label = citation.value("pageTitle", std::string());
  // Without a page title, the label is the last path segment: "docs/guide.pdf" gives "guide.pdf".
  // When the source has no '/', npos + 1 wraps to 0 and the whole source is used.
  if (label.empty()) label = source.substr(source.find_last_of('/') + 1);
  if (label.empty()) label = "Source";
  auto snippet = citation.value("text", std::string());
  if (snippet.size() > kMaxSnippet) snippet = snippet.substr(0, kMaxSnippet) + "…";
  // Only http and https sources become links; any other source gets a null url.
  const bool web = source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
  return {{"n", n},
          {"label", label},
          {"url", web ? json(source) : json(nullptr)},
          {"snippet", snippet}};
}

std::string sharePage(const Chatbot& chatbot) {
  // The title and bot id are HTML-escaped because both are inserted into the page. The page only
  // loads the widget script in inline mode.
  const auto title = htmlEscape(widgetLook(chatbot).at("title").get<std::string>());
  return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         title +
         "</title><style>html,body{margin:0;height:100%}main{height:100%}</style></head>"
         "<body><main><script defer src=\"/api/embed\" data-mode=\"inline\" data-bot-id=\"" +
         htmlEscape(chatbot.id) + "\"></script></main></body></html>";
}

Reply openSession(const DeployDependencies& deps, Context& c) {
  const auto admitted = admit(deps, c);
  const bool login = requiresLogin(admitted);
  json data = {{"look", widgetLook(admitted.chatbot)}, {"requiresLogin", login}};
  // An anonymous token with an empty email is issued only when no login is needed. Otherwise the
  // visitor must go through the code routes.
  data["visitorToken"] =
      login ? json(nullptr) : json(deps.visitors.open({admitted.chatbot.id, ""}, deps.clock()));
  return ok(data, "Welcome");
}

Reply requestCode(const DeployDependencies& deps, Context& c) {
  BodyFields fields(c.body());
  auto email = fields.email("email");
  fields.finish();
  const auto admitted = admit(deps, c);
  const auto address = lower(*email);
  // The "code:" prefix keeps these counts apart from chat message counts, which use an email or a
  // "token:" key.
  if (!deps.limiter.tryCount(admitted.chatbot.id, "code:" + address, kCodeRequestsPerWindow,
                             kCodeRequestWindow, deps.clock())) {
    fail(429, "Too many code requests. Please wait a few minutes.");
  }
  // The same answer whether or not the address may chat, so the page cannot probe the list.
  if (requiresLogin(admitted) && authorized(admitted.settings, address) && deps.announce) {
    const auto code = deps.visitors.issueCode(admitted.chatbot.id, address, deps.clock());
    deps.announce("visitor sign-in code for " + address + " at " + admitted.chatbot.name + ": " +
                  code);
  }
  return ok(json::object(), "If this address may chat with this agent, a code is on its way.");
}

Reply verifyCode(const DeployDependencies& deps, Context& c) {
  BodyFields fields(c.body());
  auto email = fields.email("email");
  auto code = fields.requiredString("code");
  fields.finish();
  const auto admitted = admit(deps, c);
  const auto address = lower(*email);
  // Checked again: the owner may have taken the address off the list since the code went out.
  if (!deps.visitors.redeemCode(admitted.chatbot.id, address, *code, deps.clock()) ||
      !authorized(admitted.settings, address)) {
    fail(400, "Invalid or expired code");
  }
  return ok({{"visitorToken", deps.visitors.open({admitted.chatbot.id, address}, deps.clock())}},
            "Signed in");
}

Reply chat(const DeployDependencies& deps, Context& c) {
  BodyFields fields(c.body());
  auto message = fields.requiredString("message");
  auto token = fields.requiredString("visitorToken");
  fields.finish();
  const auto admitted = admit(deps, c);
  const auto visitor = deps.visitors.find(*token, admitted.chatbot.id, deps.clock());
  if (!visitor) fail(401, "Please start the chat again");
  // The list is checked on every message, so turning on the whitelist or removing an address stops
  // tokens that were already issued.
  if (requiresLogin(admitted) && !authorized(admitted.settings, visitor->email)) {
    fail(403, "Please sign in to chat with this agent");
  }
  if (!admitted.chatbot.isActive) fail(403, "This agent is not available right now");
  // A message of only spaces, tabs or line breaks counts as empty. The size is measured in bytes,
  // so the 4000 limit counts bytes, not characters.
  if (message->find_first_not_of(" \t\r\n") == std::string::npos ||
      message->size() > kMaxVisitorMessage) {
    fail(400, std::vector<std::string>{"message must be 1 to 4000 characters"});
  }
  const auto& limits = admitted.settings;
  // Anonymous visitors are counted under sha256Hex of their token, so the raw token never becomes
  // a map key. Signed-in visitors share one count across all their tokens.
  const auto who = visitor->email.empty() ? "token:" + sha256Hex(*token) : visitor->email;
  if (limits.rateLimitEnabled &&
      !deps.limiter.tryCount(admitted.chatbot.id, who, limits.rateLimitMessages,
                             std::chrono::minutes(limits.rateLimitWindowMinutes), deps.clock())) {
    fail(429, "You have sent too many messages. Please wait a while and try again.");
  }
  const auto reply = composeReply(*message, deps.knowledge.passages(admitted.chatbot.id));
  json citations = json::array();
  // Citations are sent only when the look's showCitations is exactly true, and they are numbered
  // from 1.
  if (widgetLook(admitted.chatbot).at("showCitations") == json(true)) {
    for (std::size_t i = 0; i < reply.citations.size(); ++i) {
      citations.push_back(visitorCitation(reply.citations[i], i + 1));
    }
  }
  return ok({{"answer", reply.text}, {"citations", citations}}, "Answered");
}

}  // namespace

void addVisitorRoutes(Router& router, const DeployDependencies& deps) {
  // Served with no-cache so browsers revalidate the script and pick up a changed widget.
  router.get("/api/embed", [](Context&) {
    auto reply = file(std::string(widgetScript()), "text/javascript; charset=utf-8");
    reply.headers.emplace_back("Cache-Control", "no-cache");
    return reply;
  });
  // The share page does not go through admit. When the allowlist is on, the browser enforces it
  // through the frame-ancestors header instead.
  router.get("/embed/:id", [deps](Context& c) {
    const auto chatbot = AccessGuard(deps.chatbots).publicChatbot(c.param("id"));
    const auto settings = readDeploySettings(chatbot.settings);
    auto reply = file(sharePage(chatbot), "text/html; charset=utf-8");
    // Framing is the browser's to refuse: only allowlisted sites may hold the chat box.
    if (settings.domainActive) {
      reply.headers.emplace_back("Content-Security-Policy",
                                 "frame-ancestors " + frameAncestors(settings.domains));
    }
    return reply;
  });
  router.post("/api/embed/:id/session", [deps](Context& c) { return openSession(deps, c); });
  router.post("/api/embed/:id/login/code", [deps](Context& c) { return requestCode(deps, c); });
  router.post("/api/embed/:id/login/verify", [deps](Context& c) { return verifyCode(deps, c); });
  router.post("/api/embed/:id/chat", [deps](Context& c) { return chat(deps, c); });
}

}  // namespace palvinor::sandbox
