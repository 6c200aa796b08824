/*
 * Plays the identity provider's authorisation-code flow with PKCE on the sandbox itself. The
 * consent page checks the query and renders a form carrying redirect_uri, state and code_challenge
 * as hidden fields. The decision handler turns that form into a loopback redirect with either a
 * fresh code or error=access_denied. The exchange route redeems the code, compares the redirect
 * URI and the S256 of the verifier with the grant, and answers a token pair. Decision and exchange
 * share one OAuthState, so codes issued by one are seen by the other.
 */
#include "oauth/oauth_routes.hpp"

#include <openssl/sha.h>

#include <array>
#include <memory>
#include <regex>

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "http/html_text.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "oauth/oauth_grants.hpp"
#include "seed/demo_accounts.hpp"

namespace palvinor::sandbox {
namespace {

// Owned by a shared_ptr that both stateful handlers capture, so it lives as long as the routes do.
struct OAuthState {
  explicit OAuthState(OAuthDependencies d) : deps(std::move(d)) {}
  OAuthDependencies deps;
  OAuthGrants grants;
};

// Keeps letters, digits and -._~ and writes every other byte as % plus two uppercase hex digits: a
// space becomes %20 and a slash becomes %2F.
std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Google accepts loopback redirects on any port for desktop clients, nothing else.
bool isLoopbackRedirect(const std::string& uri) {
  static const std::regex loopback(R"(http://127\.0\.0\.1:[0-9]{1,5})");
  return std::regex_match(uri, loopback);
}

// A SHA-256 digest is 32 bytes, which unpadded base64url writes as 43 characters, the length
// authorizationProblem demands of a challenge.
std::string s256(std::string_view verifier) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
  return base64UrlEncode(std::string(digest.begin(), digest.end()));
}

// Only the title is escaped here; content goes in as given, so callers escape whatever came from
// the request.
std::string pageFrame(const std::string& title, const std::string& content) {
  return "<!doctype html><html lang=en><meta charset=utf-8><title>" + htmlEscape(title) +
         "</title><style>body{font-family:system-ui;display:flex;justify-content:center;"
         "padding-top:12vh}main{max-width:26rem;text-align:center}button{font-size:1rem;"
         "padding:.5rem 1.5rem;margin:.5rem}select{font-size:1rem;padding:.3rem}</style>"
         "<body><main>" +
         content + "</main></body></html>";
}

void badRequest(httplib::Response& res, const std::string& why) {
  res.status = 400;
  res.set_content(
      pageFrame("Sign-in error", "<h1>Sign-in error</h1><p role=alert>" + htmlEscape(why) + "</p>"),
      "text/html; charset=utf-8");
}

// The authorisation request's problem, or nothing when it is well formed.
std::optional<std::string> authorizationProblem(const httplib::Request& req) {
  // Parameters are checked in this order and only the first problem is reported; an absent
  // parameter reads as an empty string.
  if (req.get_param_value("client_id") != kDevOAuthClientId) return "Unknown client_id";
  if (!isLoopbackRedirect(req.get_param_value("redirect_uri"))) return "Invalid redirect_uri";
  if (req.get_param_value("response_type") != "code") return "response_type must be code";
  if (req.get_param_value("code_challenge_method") != "S256") {
    return "code_challenge_method must be S256";
  }
  if (req.get_param_value("code_challenge").size() != 43) return "Invalid code_challenge";
  if (req.get_param_value("state").empty()) return "Missing state";
  return std::nullopt;
}

void consentPage(const httplib::Request& req, httplib::Response& res) {
  if (auto problem = authorizationProblem(req)) return badRequest(res, *problem);
  std::string hidden;
  // These three values ride through the form to decision; they come from the query, so each is
  // escaped inside its attribute.
  for (const char* key : {"redirect_uri", "state", "code_challenge"}) {
    hidden += std::string("<input type=hidden name=") + key + " value=\"" +
              htmlEscape(req.get_param_value(key)) + "\">";
  }
  std::string accounts;
  for (const auto& account : kDemoAccounts) {
    accounts += std::string("<option>") + account.email + "</option>";
  }
  res.set_content(
      pageFrame("Sign in with Google",
                "<h1>Sign in with Google</h1><p>Palvinor desktop wants to know who you are.</p>"
                "<form method=post action=\"/oauth/decision\">" +
                    hidden + "<p><label>Account <select name=email>" + accounts +
                    "</select></label></p><button name=decision value=deny>Deny</button>"
                    "<button name=decision value=allow>Allow</button></form>"),
      "text/html; charset=utf-8");
}

void decision(OAuthState& state, const httplib::Request& req, httplib::Response& res) {
  const auto redirectUri = req.get_param_value("redirect_uri");
  // This POST is a request of its own, so the redirect is checked again; without this check the
  // browser could be sent to any address.
  if (!isLoopbackRedirect(redirectUri)) return badRequest(res, "Invalid redirect_uri");
  const auto returnState = "&state=" + urlEncode(req.get_param_value("state"));
  if (req.get_param_value("decision") != "allow") {
    res.set_redirect(redirectUri + "/?error=access_denied" + returnState);
    return;
  }
  auto email = req.get_param_value("email");
  if (!state.deps.users.findByEmail(email)) return badRequest(res, "Unknown account");
  // The grant keeps the redirect URI and the challenge for exchange to compare, and it expires ten
  // minutes after now.
  auto code = state.grants.issue({email, redirectUri, req.get_param_value("code_challenge"),
                                  state.deps.clock() + std::chrono::minutes(10)});
  res.set_redirect(redirectUri + "/?code=" + urlEncode(code) + returnState);
}

Reply exchange(OAuthState& state, Context& context) {
  BodyFields fields(context.body());
  auto code = fields.requiredString("code");
  auto verifier = fields.requiredString("codeVerifier");
  auto redirectUri = fields.requiredString("redirectUri");
  fields.finish();

  const auto now = state.deps.clock();
  // Redeeming spends the code before the other checks, so a wrong verifier or redirect URI cannot
  // be retried with the same code.
  auto grant = state.grants.redeem(*code, now);
  if (!grant) fail(400, "Invalid or expired authorization code");
  if (grant->redirectUri != *redirectUri)
    fail(400, "redirect_uri does not match the authorization");
  if (!constantTimeEquals(s256(*verifier), grant->codeChallenge)) {
    fail(400, "Invalid code verifier");
  }
  auto user = state.deps.users.findByEmail(grant->email);
  if (!user) fail(400, "Unknown account");
  return ok({{"tokens",
              {{"accessToken", state.deps.accessTokens.issue(*user, now)},
               {"refreshToken", state.deps.refreshTokens.issue(user->id, now)}}},
             {"user", toJson(*user)}},
            "Signed in with Google");
}

}  // namespace

void addOAuthRoutes(httplib::Server& server, Router& router, OAuthDependencies deps) {
  auto state = std::make_shared<OAuthState>(std::move(deps));
  server.Get("/o/oauth2/v2/auth", consentPage);
  server.Post("/oauth/decision", [state](const httplib::Request& req, httplib::Response& res) {
    decision(*state, req, res);
  });
  router.post("/auth/google/desktop", [state](Context& c) { return exchange(*state, c); });
}

}  // namespace palvinor::sandbox
