/*
 * Registers routes on the httplib server and runs each request through them. A path pattern
 * becomes a regex whose captures Context::param reads back by name. Each route's wrapper checks
 * the body size, screens the request text again, builds a Context, runs the optional gate and then
 * the handler, and writes the Reply. Exceptions become JSON errors: HttpError keeps its status and
 * message, JSON type errors become 400, and anything else becomes 503. Context parses the body and
 * authenticates the user lazily, caching each result once it succeeds.
 */
#include "http/router.hpp"

#include <cctype>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "http/contract.hpp"
#include "http/error_body.hpp"
#include "http/http_error.hpp"
#include "http/json_text.hpp"
#include "http/request_screen.hpp"
#include "http/untrusted_text.hpp"

namespace palvinor::sandbox {
namespace {

struct Route {
  std::vector<std::string> paramNames;
  Handler handler;
  Authenticator authenticator;
  Authenticator apiKeys;
};

// Literal text is escaped; each `:name` segment captures one path segment.
std::string toRegex(const std::string& pattern, std::vector<std::string>& paramNames) {
  std::string regex;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == ':' && (i == 0 || pattern[i - 1] == '/')) {
      const auto end = pattern.find('/', i);
      // end - i - 1 is the name's length without the colon; npos as the length takes the rest of
      // the pattern.
      paramNames.push_back(pattern.substr(i + 1, end == std::string::npos ? end : end - i - 1));
      regex += "([^/]+)";
      i = end == std::string::npos ? pattern.size() : end;
      continue;
    }
    if (std::string_view("\\^$.|?*+()[]{}").find(pattern[i]) != std::string_view::npos) {
      regex += '\\';
    }
    regex += pattern[i++];
  }
  return regex;
}

// Extra headers are set first. A stream takes precedence over both json and raw.
void writeReply(httplib::Response& response, const Reply& reply) {
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (reply.stream) {
    // The provider writes the whole answer in a single call and then closes it with done(); the
    // offset argument is ignored.
    response.set_chunked_content_provider(
        reply.contentType, [writer = reply.stream](std::size_t, httplib::DataSink& sink) {
          // The library calls this outside its own exception handling, where an escaping
          // exception would end the process: a failing writer drops the connection instead.
          try {
            if (!writer(sink)) return false;
          } catch (const std::exception& error) {
            std::cerr << "[sandbox] reply stream failed: " << escapeForLog(error.what())
                      << std::endl;
            return false;
          }
          sink.done();
          return true;
        });
    return;
  }
  // JSON content types serialise reply.json, with bad UTF-8 replaced; any other type sends raw
  // unchanged.
  if (reply.contentType.starts_with("application/json")) {
    response.set_content(jsonText(reply.json), reply.contentType.c_str());
  } else {
    response.set_content(reply.raw, reply.contentType.c_str());
  }
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Overwrites whatever status and body the response already held.
void writeError(httplib::Response& response, int status, const nlohmann::json& message) {
  response.status = status;
  response.set_content(jsonText(errorBody(status, message)), "application/json; charset=utf-8");
}

Context::Context(const httplib::Request& request, const Authenticator& authenticator,
                 const std::vector<std::string>& paramNames, const Authenticator& apiKeys)
    : request_(request),
      authenticator_(authenticator),
      paramNames_(paramNames),
      apiKeys_(apiKeys) {}

// An empty body reads as {}. Non-object JSON such as [1] is a 400. A failure is not cached, so a
// later call throws again.
const nlohmann::json& Context::body() {
  if (!body_) {
    if (request_.body.empty()) {
      body_ = nlohmann::json::object();
    } else {
      auto parsed = nlohmann::json::parse(request_.body, nullptr, false);
      if (parsed.is_discarded()) fail(400, "Malformed JSON in request body");
      if (!parsed.is_object()) fail(400, "Request body must be a JSON object");
      body_ = std::move(parsed);
    }
  }
  return *body_;
}

std::string Context::param(std::string_view name) const {
  for (std::size_t i = 0; i < paramNames_.size(); ++i) {
    // Name i is capture group i + 1, since group 0 is the whole match; a name not in the pattern
    // yields "".
    if (paramNames_[i] == name && i + 1 < request_.matches.size()) {
      return request_.matches[static_cast<int>(i + 1)].str();
    }
  }
  return {};
}

std::optional<std::string> Context::query(const std::string& key) const {
  if (!request_.has_param(key)) return std::nullopt;
  return request_.get_param_value(key);
}

PageQuery Context::paging(const SortColumns& sortable) const {
  return parsePageQuery(request_.params, sortable);
}

// The scheme is compared without case, so "bearer abc" gives abc. Extra spaces before the token
// are skipped. A scheme with no token, a token holding a space or tab, or a tab in place of the
// first space all give no token.
std::optional<std::string> Context::bearerToken() const {
  const std::string header = request_.get_header_value("Authorization");
  const auto space = header.find(' ');
  if (space == std::string::npos || !iequals(std::string_view(header).substr(0, space), "bearer")) {
    return std::nullopt;
  }
  const auto start = header.find_first_not_of(' ', space);
  if (start == std::string::npos) return std::nullopt;
  std::string token = header.substr(start);
  if (token.find_first_of(" \t") != std::string::npos) return std::nullopt;
  return token;
}

const User& Context::requireUser() {
  if (!user_) {
    // A bearer token decides alone: a bad one is not rescued by a key beside it.
    if (auto token = bearerToken()) {
      user_ = authenticator_(*token);
    } else if (apiKeys_ && request_.has_header(kApiKeyHeader)) {
      user_ = apiKeys_(request_.get_header_value(kApiKeyHeader));
    }
    // A failed attempt is not cached, so each later call retries and throws 401 again.
    if (!user_) fail(401, "Unauthorized");
  }
  return *user_;
}

Router::Router(httplib::Server& server, Authenticator authenticator, Authenticator apiKeys)
    : server_(server), authenticator_(std::move(authenticator)), apiKeys_(std::move(apiKeys)) {}

// Route wrappers capture the pointer, not the gate, so a gate set after routes are added still
// applies to them.
void Router::setGate(std::function<void(Context&)> gate) { *gate_ = std::move(gate); }

void Router::add(std::string_view method, Registrar registrar, const std::string& pattern,
                 Handler handler) {
  // Shared with the wrapper lambda, which outlives this call.
  auto route = std::make_shared<Route>();
  const std::string regex = toRegex(pattern, route->paramNames);
  // Keyed by the path's shape, so "/x/:id" and "/x/:name" are the same path.
  if (!registered_.insert(std::string(method) + " " + regex).second) {
    throw std::logic_error("route registered twice: " + std::string(method) + " " + pattern);
  }
  route->handler = std::move(handler);
  // Each route keeps copies of the authenticators held when it is added.
  route->authenticator = authenticator_;
  route->apiKeys = apiKeys_;
  (server_.*registrar)(regex, [route, pattern, large = largeBodyPatterns_, gate = gate_](
                                  const httplib::Request& request, httplib::Response& response) {
    try {
      // Patterns are compared as registered text, so acceptLargeBodies needs the exact string used
      // to add the route. Because the set is shared, marking a pattern before or after adding the
      // route both take effect.
      if (request.body.size() > kPayloadLimitBytes && !large->contains(pattern)) {
        writeError(response, 413, "Request body is larger than the limit");
        return;
      }
      // Form and multipart bodies are read after the pre-routing screen saw the request.
      if (auto refusal = screenText(request)) {
        writeError(response, refusal->status, refusal->message);
        return;
      }
      Context context(request, route->authenticator, route->paramNames, route->apiKeys);
      // The gate runs before the handler and refuses by throwing, which the handlers below answer.
      if (*gate) (*gate)(context);
      writeReply(response, route->handler(context));
    } catch (const HttpError& error) {
      // A list message goes out as a JSON array under message.
      writeError(response, error.status(), error.message());
    } catch (const nlohmann::json::exception&) {
      // Reading a value of an unexpected JSON type: the client sent something odd.
      writeError(response, 400, "Invalid request body");
    } catch (const std::exception& error) {
      // Storage trouble or a fault of ours: answer 503 so clients treat it as transient
      // (a 401 or 403 would end their session), and leave a trace for the developer.
      std::cerr << "[sandbox] " << escapeForLog(request.method) << ' ' << pattern
                << " failed: " << escapeForLog(error.what()) << std::endl;
      writeError(response, 503, "Service temporarily unavailable");
    } catch (...) {
      std::cerr << "[sandbox] " << escapeForLog(request.method) << ' ' << pattern << " failed"
                << std::endl;
      writeError(response, 503, "Service temporarily unavailable");
    }
  });
}

void Router::acceptLargeBodies(const std::string& pattern) { largeBodyPatterns_->insert(pattern); }

void Router::get(const std::string& pattern, Handler handler) {
  add("GET", &httplib::Server::Get, pattern, std::move(handler));
}

void Router::post(const std::string& pattern, Handler handler) {
  // The cast picks the Registrar overload out of the overloaded member; Get needs no cast.
  add("POST", static_cast<Registrar>(&httplib::Server::Post), pattern, std::move(handler));
}

void Router::put(const std::string& pattern, Handler handler) {
  add("PUT", static_cast<Registrar>(&httplib::Server::Put), pattern, std::move(handler));
}

void Router::patch(const std::string& pattern, Handler handler) {
  add("PATCH", static_cast<Registrar>(&httplib::Server::Patch), pattern, std::move(handler));
}

void Router::del(const std::string& pattern, Handler handler) {
  add("DELETE", static_cast<Registrar>(&httplib::Server::Delete), pattern, std::move(handler));
}

}  // namespace palvinor::sandbox
