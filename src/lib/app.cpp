/*
 * Implements the host's reactions to shell events and routes bridge messages. A parsed bridge
 * message goes either to the command table with the executor or to handleShellService, which
 * answers window, opener, notification, dialog, updater, deep-link and process operations.
 * Conversation deep links are emitted at once or held in heldConversationIds_ until the page
 * reports it is listening. Update work runs on a worker through executor_, and every reply and
 * progress event is posted back to the main thread, so setExecutor must be called before any
 * update is requested.
 */
#include "lib/app.hpp"

#include <iostream>

#include "lib/app_identity.hpp"
#include "lib/bridge_message.hpp"
#include "lib/deep_links.hpp"
#include "lib/url.hpp"

namespace palvinor {
namespace {

using Json = nlohmann::json;

// Only these four schemes may be passed to the system opener; anything else, including the app's
// own deep-link scheme, is refused.
bool isSystemOpenableScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

// A missing key or a non-string value gives an empty string, so for example a notification without
// a "body" still shows, with an empty body.
std::string stringArg(const Json& args, const char* key) {
  auto found = args.find(key);
  return found != args.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

App::App(Shell& shell, const CommandTable& commands, AppOptions options)
    : shell_(shell), commands_(commands), options_(std::move(options)) {
  // Without holding, events are emitted immediately from the start, as the command harness needs.
  pageListens_ = !options_.holdEventsUntilPageListens;
  deepLinkHandler_ = [this](const std::vector<std::string>& urls) { handleDeepLinks(urls); };
}

void App::setDeepLinkHandler(DeepLinkHandler handler) { deepLinkHandler_ = std::move(handler); }

WindowSettings App::mainWindowSettings(std::string url) {
  WindowSettings settings;
  settings.label = kMainWindowLabel;
  settings.title = kProductName;
  settings.url = std::move(url);
  settings.width = 1200;
  settings.height = 800;
  settings.minWidth = 900;
  settings.minHeight = 600;
  settings.resizable = true;
  settings.decorated = false;
  settings.centered = true;
  return settings;
}

TraySettings App::traySettings() {
  return {kTrayId, kProductName, {{"open", "Open Palvinor"}, {"quit", "Quit Palvinor"}}};
}

Status App::onSetup() {
  // The primary-start task runs before the window exists, and any failure from window creation or
  // the tray is returned as the setup's status.
  if (onPrimaryStart_) onPrimaryStart_();
  if (auto created = shell_.createMainWindow(mainWindowSettings(options_.entryUrl));
      !created.ok()) {
    return created;
  }
  // The icon is checked after the window is created, so a missing icon fails setup even though the
  // window already exists.
  if (!shell_.hasDefaultWindowIcon()) return Status::failure(kMissingIcon);
  if (auto tray = shell_.createTray(traySettings()); !tray.ok()) return tray;
  return Status::success();
}

void App::showMainWindow() {
  if (!shell_.hasMainWindow()) return;
  shell_.showWindow();
  shell_.unminimizeWindow();
  shell_.focusWindow();
}

void App::onCommandLine(const std::vector<std::string>& argv, bool secondLaunch) {
  if (argv.size() == 2 && !options_.deepLinkScheme.empty()) {
    auto url = parseUrl(argv[1]);
    if (url && url->scheme == options_.deepLinkScheme) deepLinkHandler_({argv[1]});
  }
  // A second launch raises the window whether or not it carried a link.
  if (secondLaunch) showMainWindow();
}

void App::handleDeepLinks(const std::vector<std::string>& urls) {
  for (const auto& url : urls) {
    auto conversationId = conversationIdFromLink(url);
    // Each URL is judged on its own: a rejected one is logged and skipped, and the ones after it
    // are still handled.
    if (!conversationId) {
      std::cerr << kRejectedDeepLinkLog << url << std::endl;
      continue;
    }
    showMainWindow();
    sendConversationEvent(*conversationId);
  }
}

void App::sendConversationEvent(const std::string& conversationId) {
  // While the page is not listening, IDs are kept in arrival order for pageListensForDeepLinks to
  // emit.
  if (pageListens_) {
    shell_.emit(kConversationEvent, conversationId);
  } else {
    heldConversationIds_.push_back(conversationId);
  }
}

void App::pageListensForDeepLinks() {
  pageListens_ = true;
  // Moving the list out and clearing it leaves the member empty before the held IDs are emitted;
  // pageListens_ is set first, so later links are emitted directly.
  auto held = std::move(heldConversationIds_);
  heldConversationIds_.clear();
  for (const auto& id : held) shell_.emit(kConversationEvent, id);
}

// Both wait on the network, so they run on a worker; the answer and every
// progress event go back through the main thread.
void App::checkForUpdate(BridgeReply reply) {
  // Without an updater, the reply runs immediately on the calling thread.
  if (!updater_) return reply(Result<Json>::failure("updater: not available"));
  executor_.runOnWorker([this, reply = std::move(reply)] {
    auto checked = updater_->check();
    // The check's result is copied into the main-thread task, so the reply never runs on the
    // worker.
    executor_.runOnMain([reply, checked] { reply(checked); });
  });
}

void App::downloadAndInstallUpdate(BridgeReply reply) {
  if (!updater_) return reply(Result<Json>::failure("updater: not available"));
  executor_.runOnWorker([this, reply = std::move(reply)] {
    // Each progress event is posted to the main thread separately, so events reach the page in the
    // order they were posted.
    auto emitProgress = [this](Json progress) {
      executor_.runOnMain(
          [this, progress = std::move(progress)] { shell_.emit("updater:progress", progress); });
    };
    // Both callbacks capture emitProgress by reference, so they may only be invoked while this
    // worker lambda is still running.
    DownloadObserver observer{
        [&](std::optional<std::uint64_t> length) {
          // An unknown download size is sent as a null contentLength.
          emitProgress({{"event", "Started"},
                        {"data", {{"contentLength", length ? Json(*length) : Json(nullptr)}}}});
        },
        [&](std::size_t chunk) {
          emitProgress({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
        }};
    auto installed = updater_->downloadAndInstall(observer);
    executor_.runOnMain([reply, installed] {
      // A successful install answers null, and a failure passes the updater's error text through
      // unchanged.
      reply(installed.ok() ? Result<Json>::success(nullptr)
                           : Result<Json>::failure(installed.error()));
    });
  });
}

// Closing only hides the window; the process keeps running until the tray's "quit" or another
// requestExit.
void App::onCloseRequested() { shell_.hideWindow(); }

void App::onResumedFromSleep() { shell_.emit(kResumedEvent, nullptr); }

void App::onTrayItem(const std::string& id) {
  if (id == "open") {
    showMainWindow();
  } else if (id == "quit") {
    shell_.requestExit(0);
  }
}

bool App::onNavigation(const std::string& url) {
  // Navigations the guard blocks are logged, and false tells the shell to refuse them.
  if (isNavigationAllowed(options_.origin, url)) return true;
  std::cerr << kBlockedNavigationLog << url << std::endl;
  return false;
}

void App::onBridgeMessage(const Json& message, BridgeReply reply) {
  auto parsed = parseBridgeMessage(message);
  // parseBridgeMessage yields exactly one of three alternatives; a malformed one is answered at
  // once with its error.
  if (auto* malformed = std::get_if<MalformedMessage>(&parsed)) {
    reply(Result<Json>::failure(malformed->error));
  } else if (auto* invoke = std::get_if<InvokeMessage>(&parsed)) {
    commands_.invoke(invoke->command, invoke->args, executor_, std::move(reply));
  } else {
    auto& service = std::get<ShellServiceMessage>(parsed);
    handleShellService(service.operation, service.args, std::move(reply));
  }
}

void App::handleShellService(const std::string& operation, const Json& args, BridgeReply reply) {
  // done captures reply by reference, so it only works while this call is running; the dialog
  // branch moves reply into its callback instead.
  auto done = [&reply] { reply(Result<Json>::success(nullptr)); };
  if (operation == "window.minimize") {
    shell_.minimizeWindow();
    done();
  } else if (operation == "window.toggleMaximize") {
    shell_.toggleMaximizeWindow();
    done();
  } else if (operation == "window.close") {
    shell_.requestCloseWindow();
    done();
  } else if (operation == "window.startDragging") {
    shell_.startDragging();
    done();
  } else if (operation == "window.isFocused") {
    reply(Result<Json>::success(shell_.isWindowFocused()));
  } else if (operation == "opener.open") {
    auto text = stringArg(args, "url");
    auto url = parseUrl(text);
    // A URL that cannot be parsed or has a scheme outside the four allowed is refused, and the
    // refusal quotes the text as given.
    if (!url || !isSystemOpenableScheme(url->scheme)) {
      reply(Result<Json>::failure("opener: refused to open " + text));
      return;
    }
    auto opened = shell_.openUrl(text);
    reply(opened.ok() ? Result<Json>::success(nullptr)
                      : Result<Json>::failure("opener: " + opened.error()));
  } else if (operation == "notification.isPermissionGranted") {
    // Notification permission is always reported as granted, and nobody is asked.
    reply(Result<Json>::success(true));
  } else if (operation == "notification.requestPermission") {
    reply(Result<Json>::success("granted"));
  } else if (operation == "notification.notify") {
    shell_.notify(stringArg(args, "title"), stringArg(args, "body"));
    done();
  } else if (operation == "dialog.alert" || operation == "dialog.confirm") {
    auto kind =
        operation == "dialog.alert" ? Shell::MessageKind::Alert : Shell::MessageKind::Confirm;
    // The reply waits for the user: alert and confirm both answer with the boolean the message box
    // passes back.
    shell_.showMessageBox(kind, stringArg(args, "message"), [reply = std::move(reply)](bool ok) {
      reply(Result<Json>::success(ok));
    });
  } else if (operation == "updater.check") {
    checkForUpdate(std::move(reply));
  } else if (operation == "updater.downloadAndInstall") {
    downloadAndInstallUpdate(std::move(reply));
  } else if (operation == "deeplinks.listening") {
    // The page's signal releases the held conversation events before the call is answered.
    pageListensForDeepLinks();
    done();
  } else if (operation == "process.relaunch") {
    shell_.relaunch();
    done();
  } else {
    // Any other operation name is answered with a failure that names it.
    reply(Result<Json>::failure("shell service " + operation + " not available"));
  }
}

}  // namespace palvinor
