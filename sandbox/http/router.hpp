#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/user.hpp"
#include "http/paging.hpp"
#include "http/reply.hpp"

namespace palvinor::sandbox {

// Turns a credential (a bearer access token, or an API key) into its user, or nothing
// when it is not valid.
using Authenticator = std::function<std::optional<User>(std::string_view credential)>;

// The header that carries an API key, for server-to-server callers without a session.
inline constexpr const char* kApiKeyHeader = "X-Api-Key";

// One request as a route sees it. Every refusal is thrown (see fail()) and answered by
// the router in the contract's error shape.
class Context {
 public:
  Context(const httplib::Request& request, const Authenticator& authenticator,
          const std::vector<std::string>& paramNames, const Authenticator& apiKeys);

  // The JSON object body; an absent body reads as {}. Malformed JSON or another JSON
  // type is a 400.
  const nlohmann::json& body();
  // A `:name` segment of the route's pattern.
  std::string param(std::string_view name) const;
  std::optional<std::string> query(const std::string& key) const;
  PageQuery paging(const SortColumns& sortable) const;

  std::optional<std::string> bearerToken() const;
  // The signed-in user, or the holder of an API key sent in kApiKeyHeader when no bearer
  // token came; 401 "Unauthorized" without a valid one.
  const User& requireUser();

  const httplib::Request& request() const { return request_; }

 private:
  const httplib::Request& request_;
  const Authenticator& authenticator_;
  const std::vector<std::string>& paramNames_;
  const Authenticator& apiKeys_;
  std::optional<nlohmann::json> body_;
  std::optional<User> user_;
};

using Handler = std::function<Reply(Context&)>;

// Makes handlers of an area's plain functions `Reply f(Services&, Context&)`:
// one copy of the area's services, shared by all its routes, lives as long as
// the routes do.
//   const RouteBinder bind(services);
//   router.get("/chatbot", bind(listChatbots));
template <typename Services>
class RouteBinder {
 public:
  explicit RouteBinder(Services services)
      : services_(std::make_shared<Services>(std::move(services))) {}

  Handler operator()(Reply (*handler)(Services&, Context&)) const {
    return [services = services_, handler](Context& c) { return handler(*services, c); };
  }

 private:
  std::shared_ptr<Services> services_;
};

// Registers routes on the server. Patterns are literal paths with `:name` segments
// ("/chatbot/:id/leads"); each handler runs inside the contract's error handling. Each
// method and path has one owner: registering it twice throws std::logic_error naming both.
class Router {
 public:
  // `apiKeys` answers the key of kApiKeyHeader; without it keys are not accepted.
  Router(httplib::Server& server, Authenticator authenticator, Authenticator apiKeys = {});

  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);
  void put(const std::string& pattern, Handler handler);
  void patch(const std::string& pattern, Handler handler);
  void del(const std::string& pattern, Handler handler);

  // Lets the route of `pattern` (registered before or after) take bodies over the
  // contract's payload limit; every other route refuses them with 413.
  void acceptLargeBodies(const std::string& pattern);
  // Runs before every route's handler (also those registered earlier) and may refuse the
  // request by throwing, as a handler does: rules that hold for whole families of paths.
  void setGate(std::function<void(Context&)> gate);

 private:
  using Registrar = httplib::Server& (httplib::Server::*)(const std::string&,
                                                          httplib::Server::Handler);
  void add(std::string_view method, Registrar registrar, const std::string& pattern,
           Handler handler);

  httplib::Server& server_;
  Authenticator authenticator_;
  Authenticator apiKeys_;
  // Method and path pattern of every route so far. The server answers with the first
  // registration that matches, so a second one of the same method and path would never
  // run; it is refused when the sandbox starts instead.
  std::set<std::string> registered_;
  std::shared_ptr<std::set<std::string>> largeBodyPatterns_ =
      std::make_shared<std::set<std::string>>();
  std::shared_ptr<std::function<void(Context&)>> gate_ =
      std::make_shared<std::function<void(Context&)>>();
};

// Writes a refusal in the contract's error shape.
void writeError(httplib::Response& response, int status, const nlohmann::json& message);

}  // namespace palvinor::sandbox
