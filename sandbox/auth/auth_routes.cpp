/*
 * Registers the e-mail code sign-in routes. A client first requests a code, which SignInCodes may
 * rate-limit and otherwise hands to deliverCode; verifying it signs the user in, creating an owner
 * account for an unknown address, and answers an access token with the first refresh token of a
 * new family. Refresh rotates the presented refresh token into a new pair, and logout revokes its
 * whole family.
 */
#include "auth/auth_routes.hpp"

#include <memory>

#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

nlohmann::json tokenAnswer(AuthDependencies& deps, const User& user,
                           const std::string& refreshToken) {
  return {{"tokens",
           {{"accessToken", deps.accessTokens.issue(user, deps.clock())},
            {"refreshToken", refreshToken}}},
          {"user", toJson(user)}};
}

// Rounds up to whole minutes and never below one: 61 seconds gives "2 minutes", 0 gives "1
// minute".
std::string minutesText(std::int64_t seconds) {
  const auto minutes = std::max<std::int64_t>(1, (seconds + 59) / 60);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

Reply sendCode(AuthDependencies& deps, Context& context) {
  BodyFields fields(context.body());
  auto email = fields.email("email");
  fields.finish();

  auto outcome = deps.codes.issue(*email, deps.clock());
  // A rate-limited request answers 429 with the wait in minutes; past this check the variant holds
  // Issued.
  if (auto* limited = std::get_if<SignInCodes::RateLimited>(&outcome)) {
    fail(429, "Too many code requests for this email. Try again in " +
                  minutesText(limited->retryAfterSeconds) + ".");
  }
  deps.deliverCode(*email, std::get<SignInCodes::Issued>(outcome).code);
  return ok({{"email", *email}}, "Verification code sent to " + *email);
}

Reply verifyCode(AuthDependencies& deps, Context& context) {
  BodyFields fields(context.body());
  auto email = fields.email("email");
  auto otp = fields.digits("otp", 6);
  fields.finish();

  // Only Accepted reaches the sign-in below; each other outcome answers 400 with its own message.
  switch (deps.codes.check(*email, *otp, deps.clock())) {
    case SignInCodes::Check::Accepted:
      break;
    case SignInCodes::Check::Wrong:
      fail(400, "Invalid verification code");
    case SignInCodes::Check::Exhausted:
      fail(400, "Too many incorrect attempts. Request a new code.");
    case SignInCodes::Check::Missing:
      fail(400, "Verification code has expired. Request a new code.");
  }
  // Like the real service, the first verified sign-in of an unknown address opens an account.
  auto user = deps.users.findByEmail(*email);
  if (!user) user = deps.users.createOwner(*email, deps.clock());
  // Each verified sign-in starts a new refresh-token family, separate from any earlier session of
  // the user.
  return ok(tokenAnswer(deps, *user, deps.refreshTokens.issue(user->id, deps.clock())),
            "Signed in successfully");
}

Reply refresh(AuthDependencies& deps, Context& context) {
  auto token = context.bearerToken();
  if (!token) fail(401, "Unauthorized");
  // rotate also revokes the family when the token was already used, so a replayed token answers
  // 401 and ends the session it came from.
  auto rotated = deps.refreshTokens.rotate(*token, deps.clock());
  if (!rotated) fail(401, "Unauthorized");
  // A token whose user can no longer be found answers 401 too, although rotation has already spent
  // it.
  auto user = deps.users.findById(rotated->userId);
  if (!user) fail(401, "Unauthorized");
  return ok(tokenAnswer(deps, *user, rotated->token), "Token refreshed");
}

Reply logout(AuthDependencies& deps, Context& context) {
  auto token = context.bearerToken();
  if (!token) fail(401, "Unauthorized");
  // An unknown token revokes nothing and the call still answers Logged out.
  deps.refreshTokens.revoke(*token, deps.clock());
  return ok(nullptr, "Logged out");
}

}  // namespace

void addAuthRoutes(Router& router, AuthDependencies dependencies) {
  // One shared copy of the dependencies is captured by every handler lambda and outlives this
  // call.
  auto deps = std::make_shared<AuthDependencies>(std::move(dependencies));
  router.post("/auth/login/email", [deps](Context& c) { return sendCode(*deps, c); });
  router.post("/auth/verify/email", [deps](Context& c) { return verifyCode(*deps, c); });
  // The desktop client refreshes with GET; POST is accepted for other clients.
  router.get("/auth/refresh", [deps](Context& c) { return refresh(*deps, c); });
  router.post("/auth/refresh", [deps](Context& c) { return refresh(*deps, c); });
  router.post("/auth/logout", [deps](Context& c) { return logout(*deps, c); });
  router.get("/auth/me", [](Context& c) { return ok({{"user", toJson(c.requireUser())}}); });
}

}  // namespace palvinor::sandbox
