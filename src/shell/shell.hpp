#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace palvinor {

struct WindowSettings {
  std::string label;
  std::string title;
  std::string url;
  int width = 0;
  int height = 0;
  int minWidth = 0;
  int minHeight = 0;
  bool resizable = true;
  bool decorated = true;
  bool centered = true;
};

struct TrayItem {
  std::string id;
  std::string text;
};

struct TraySettings {
  std::string id;
  std::string tooltip;
  std::vector<TrayItem> items;
};

using BridgeReply = std::function<void(const Result<nlohmann::json>&)>;

// How a save-file dialog ended: a file-system path was chosen (`text` is the
// path), the user cancelled, or the chosen location has no file-system path
// (`text` says why).
struct SaveDialogAnswer {
  enum class Outcome { Chosen, Cancelled, NotAPath };
  Outcome outcome = Outcome::Cancelled;
  std::string text;
};

// Rewrites the entry page before the webview gets it, answering through
// `serve` on the main thread, possibly later: the first page depends on
// whether a session is stored.
using EntryPageFilter =
    std::function<void(std::string page, std::function<void(std::string)> serve)>;

// What the host's own logic offers the shell. Every call arrives on the main
// thread.
class ShellHooks {
 public:
  virtual ~ShellHooks() = default;
  // The event loop is ready; a failure stops the process.
  virtual Status onSetup() = 0;
  // The command line of this process (secondLaunch false) or of a later launch
  // handed over to this one (secondLaunch true). argv[0] is the program.
  virtual void onCommandLine(const std::vector<std::string>& argv, bool secondLaunch) = 0;
  virtual void onCloseRequested() = 0;
  virtual void onTrayItem(const std::string& id) = 0;
  // Asked before every navigation of the main window; false cancels it.
  virtual bool onNavigation(const std::string& url) = 0;
  // A message the page sent through the bridge; `reply` is called exactly once.
  virtual void onBridgeMessage(const nlohmann::json& message, BridgeReply reply) = 0;
  // The machine woke from sleep: connections the page held may be dead.
  virtual void onResumedFromSleep() {}
};

// Everything that touches the operating system or the webview. The gtk
// backend is the real one; the headless backend records what it would have
// done so tests and the command harness can see it.
class Shell {
 public:
  virtual ~Shell() = default;

  // Runs the event loop until the application exits; answers the exit code.
  virtual Result<int> run(ShellHooks& hooks) = 0;
  virtual void requestExit(int code) = 0;
  // Thread-safe: runs `task` on the main thread soon.
  virtual void postToMain(std::function<void()> task) = 0;

  virtual Status createMainWindow(const WindowSettings& settings) = 0;
  virtual bool hasDefaultWindowIcon() const = 0;
  virtual Status createTray(const TraySettings& settings) = 0;

  // Window operations on the main window. They do nothing when it does not
  // exist; failures are not reported because callers ignore them.
  virtual bool hasMainWindow() const = 0;
  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;
  virtual void unminimizeWindow() = 0;
  virtual void focusWindow() = 0;
  virtual void minimizeWindow() = 0;
  virtual void toggleMaximizeWindow() = 0;
  virtual void requestCloseWindow() = 0;
  virtual void startDragging() = 0;
  virtual bool isWindowFocused() const = 0;
  // Asks for the keyboard focus without showing or unminimising the window.
  virtual void requestFocus() = 0;

  // Sends an event to the page; main thread only.
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;

  virtual Status openUrl(const std::string& url) = 0;
  virtual void notify(const std::string& title, const std::string& body) = 0;
  // A native message box; `done` gets true for OK, false for Cancel.
  enum class MessageKind { Alert, Confirm };
  virtual void showMessageBox(MessageKind kind, const std::string& message,
                              std::function<void(bool)> done) = 0;
  // The system's save-file dialog proposing `proposedName`, with no filter,
  // title or start folder of ours. Main thread; `done` runs there once.
  virtual void showSaveDialog(const std::string& proposedName,
                              std::function<void(const SaveDialogAnswer&)> done) = 0;
  virtual void relaunch() = 0;
};

}  // namespace palvinor
