/*
 * Serves the routes with which an account's configurers list, create and delete their own API
 * keys, and turns a presented secret back into the user it acts for. Each route passes
 * requireKeyManager first and then reaches ApiKeyStore only under that user's id. userOfApiKey
 * returns the owner, marked with the key's bot binding.
 */
#include "apikeys/api_key_routes.hpp"

#include "access/access_guard.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxNameLength = 100;

// Keys reach every bot of the account, so they are for those who configure it.
const User& requireKeyManager(Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  requireAccountMember(user);
  requireAdminKey(user, "configuration");
  return user;
}

Reply listKeys(ApiKeyDependencies& deps, Context& c) {
  const auto& user = requireKeyManager(c);
  const auto page = c.paging({{"createdAt", "created_at"}});
  const auto keys = deps.keys.list(user.id);
  json docs = json::array();
  // The store returns every key, newest first, and the page is cut from that list here. With
  // offset 20 and limit 10, keys 20 to 29 are sent and the total is the full count.
  const auto first = static_cast<std::size_t>(page.offset());
  for (std::size_t i = first; i < keys.size() && docs.size() < static_cast<std::size_t>(page.limit);
       ++i) {
    docs.push_back(toJson(keys[i]));
  }
  return paged(docs, page, static_cast<std::int64_t>(keys.size()));
}

Reply createKey(ApiKeyDependencies& deps, Context& c) {
  const auto& user = requireKeyManager(c);
  BodyFields fields(c.body());
  auto name = fields.optionalString("name");
  auto chatbotId = fields.optionalString("chatbotId");
  auto expiresText = fields.optionalString("expiresAt");
  fields.finish();
  std::vector<std::string> problems;
  // An absent name becomes an empty one, which is stored as it is; the length limit applies after
  // trimming.
  const std::string trimmedName = name ? trimmedText(*name) : "";
  if (trimmedName.size() > kMaxNameLength)
    problems.push_back("name must be at most 100 characters");
  std::optional<std::string> expiresAt;
  if (expiresText && !expiresText->empty()) {
    const auto when = parseIsoUtc(*expiresText);
    if (!when) {
      problems.push_back("expiresAt must be an ISO 8601 date");
    } else if (*when <= deps.chatbots.clock()) {
      problems.push_back("expiresAt must be in the future");
    } else {
      // The date is re-rendered through toIsoUtc so the stored text has the single form that
      // findLive compares as strings.
      expiresAt = toIsoUtc(*when);
    }
  }
  // All field problems are reported together, before the bot lookup, so a bad date answers 400
  // even when the bot would answer 404.
  if (!problems.empty()) fail(400, problems);
  std::optional<std::string> boundTo;
  if (chatbotId && !chatbotId->empty()) {
    boundTo = AccessGuard(deps.chatbots).chatbot(c, *chatbotId).id;  // 404 for a bot not theirs
  }
  auto created = deps.keys.create(user.id, trimmedName, boundTo, expiresAt, deps.chatbots.clock());
  auto answer = toJson(created.key);
  // The secret is added only to this reply; toJson never carries it.
  answer["key"] = std::move(created.secret);
  return ::palvinor::sandbox::created(answer,
                                      "API key created. Copy it now: it is not shown again.");
}

Reply deleteKey(ApiKeyDependencies& deps, Context& c) {
  const auto& user = requireKeyManager(c);
  const auto id = c.param("id");
  // remove matches id and owner together, so another user's key id answers 404 just like one that
  // does not exist.
  if (!deps.keys.remove(user.id, id)) fail(404, "API key not found");
  return ok({{"id", id}}, "API key deleted");
}

}  // namespace

void addApiKeyRoutes(Router& router, ApiKeyDependencies deps) {
  const RouteBinder bind(std::move(deps));
  router.get("/api-keys", bind(listKeys));
  router.post("/api-keys", bind(createKey));
  router.del("/api-keys/:id", bind(deleteKey));
}

std::optional<User> userOfApiKey(ApiKeyStore& keys, UserStore& users, std::string_view secret,
                                 TimePoint now) {
  const auto key = keys.findLive(std::string(secret), now);
  if (!key) return std::nullopt;
  auto user = users.findById(key->userId);
  if (!user) return std::nullopt;
  user->viaApiKey = ApiKeyGrant{.keyId = key->id, .chatbotId = key->chatbotId};
  return user;
}

}  // namespace palvinor::sandbox
