/*
 * Registers the owner's endpoints that read and change a bot's visitor-login switch and its domain
 * settings. The two PATCH routes require a signed-in user with edit rights on the bot's appearance
 * area. They then stamp updatedAt from the injected clock and save the whole chatbot.
 */
#include "access/access_guard.hpp"
#include "core/iso_time.hpp"
#include "deploy/deploy_routes.hpp"
#include "deploy/deploy_settings.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {

using nlohmann::json;

void addDeploySettingsRoutes(Router& router, const DeployDependencies& deps) {
  router.get("/chatbot/:id/whitelist", [deps](Context& c) {
    const auto chatbot = AccessGuard(deps.chatbots).chatbot(c, c.param("id"));
    return ok({{"enabled", readDeploySettings(chatbot.settings).whitelistEnabled}}, "Whitelist");
  });

  router.patch("/chatbot/:id/whitelist/toggle", [deps](Context& c) {
    c.requireUser();
    const auto& body = c.body();
    // The body is checked before the bot is looked up, so a malformed body gets 400 even for a bot
    // the caller could not edit.
    if (!body.contains("enabled") || !body.at("enabled").is_boolean()) {
      fail(400, std::vector<std::string>{"enabled must be a boolean value"});
    }
    auto chatbot =
        AccessGuard(deps.chatbots).chatbot(c, c.param("id"), Area::kAppearance, Action::kEdit);
    chatbot.settings["whitelistEnabled"] = body.at("enabled");
    chatbot.updatedAt = toIsoUtc(deps.clock());
    deps.chatbots.chatbots.save(chatbot);
    return ok({{"enabled", body.at("enabled")}}, "Whitelist updated");
  });

  router.patch("/chatbot/:id/domain", [deps](Context& c) {
    c.requireUser();
    auto chatbot =
        AccessGuard(deps.chatbots).chatbot(c, c.param("id"), Area::kAppearance, Action::kEdit);
    // Throws 400 before changing anything, so a bad body saves nothing and leaves updatedAt
    // untouched.
    applyDomainSettings(chatbot.settings, c.body());
    chatbot.updatedAt = toIsoUtc(deps.clock());
    deps.chatbots.chatbots.save(chatbot);
    return ok({{"chatbot", toJson(chatbot)}}, "Domain settings updated");
  });
}

}  // namespace palvinor::sandbox
