#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/command_table.hpp"
#include "lib/navigation_guard.hpp"
#include "lib/updates/updater.hpp"
#include "shell/shell.hpp"

namespace palvinor {

struct AppOptions {
  AppOriginForms origin = linuxAppOriginForms();
  std::string entryUrl;        // empty: the window loads nothing (WebDriver drives it)
  std::string deepLinkScheme;  // "palvinor"
  // Hold conversation events until the page says it listens, so a link that
  // started the program is not sent before the UI can receive it. The command
  // harness has no page and sends at once.
  bool holdEventsUntilPageListens = true;
};

// The host's own behaviour on top of a shell: the setup hook, the close and
// tray behaviour, the second-launch hand-over, the navigation guard and the
// bridge's routing to native commands and shell services.
class App final : public ShellHooks {
 public:
  using DeepLinkHandler = std::function<void(const std::vector<std::string>& urls)>;

  App(Shell& shell, const CommandTable& commands, AppOptions options);

  // Replaces the default deep-link handler (handleDeepLinks).
  void setDeepLinkHandler(DeepLinkHandler handler);
  // Admits conversation links (window forward, "deep-link:conversation"
  // event) and logs every other URL as a rejected deep link.
  void handleDeepLinks(const std::vector<std::string>& urls);
  void deliverDeepLinks(const std::vector<std::string>& urls) { deepLinkHandler_(urls); }
  void showMainWindow();
  // The update service behind "updater.check" and "updater.downloadAndInstall";
  // without one they fail.
  void setUpdater(Updater* updater) { updater_ = updater; }
  const CommandExecutor& executor() const { return executor_; }
  void setExecutor(CommandExecutor executor) { executor_ = std::move(executor); }
  // Work for the instance that stays, begun before its window: only that one
  // gets to the setup; a second launch hands its command line over and ends.
  void setOnPrimaryStart(std::function<void()> task) { onPrimaryStart_ = std::move(task); }

  Status onSetup() override;
  void onCommandLine(const std::vector<std::string>& argv, bool secondLaunch) override;
  void onCloseRequested() override;
  void onTrayItem(const std::string& id) override;
  bool onNavigation(const std::string& url) override;
  void onBridgeMessage(const nlohmann::json& message, BridgeReply reply) override;
  void onResumedFromSleep() override;

  static WindowSettings mainWindowSettings(std::string url);
  static TraySettings traySettings();

 private:
  void handleShellService(const std::string& operation, const nlohmann::json& args,
                          BridgeReply reply);
  void sendConversationEvent(const std::string& conversationId);
  void checkForUpdate(BridgeReply reply);
  void downloadAndInstallUpdate(BridgeReply reply);
  void pageListensForDeepLinks();

  Shell& shell_;
  const CommandTable& commands_;
  AppOptions options_;
  CommandExecutor executor_;
  DeepLinkHandler deepLinkHandler_;
  Updater* updater_ = nullptr;
  std::function<void()> onPrimaryStart_;
  bool pageListens_ = false;
  std::vector<std::string> heldConversationIds_;
};

}  // namespace palvinor
