/*
 * FakeShell implements Shell for tests. Each action appends a short tag to calls in the order it
 * happened, and the settings passed to window and tray creation are kept for inspection. Dialogs
 * answer at once: message boxes with false and save dialogs with saveAnswer. postToMain runs its
 * task immediately on the caller's thread, so code that posts a reply finishes it before the
 * posting call returns.
 */
#pragma once

#include <string>
#include <vector>

#include "shell/shell.hpp"

namespace palvinor::testing {

// A shell that only records what was asked of it, in order.
class FakeShell final : public Shell {
 public:
  std::vector<std::string> calls;
  // The value hasDefaultWindowIcon reports; a test may set it to false.
  bool icon = true;
  // Set by createMainWindow, so hasMainWindow reports true only after that call.
  bool windowCreated = false;
  // The answer every save dialog receives; a test sets it before triggering the dialog.
  SaveDialogAnswer saveAnswer;
  WindowSettings window;
  TraySettings tray;
  // Holds the code passed to requestExit and stays empty until then.
  std::optional<int> exitCode;

  // Returns 0 at once without calling any hook, so no event loop runs.
  Result<int> run(ShellHooks&) override { return Result<int>::success(0); }
  void requestExit(int code) override {
    exitCode = code;
    calls.push_back("exit");
  }
  void postToMain(std::function<void()> task) override { task(); }
  Status createMainWindow(const WindowSettings& settings) override {
    window = settings;
    windowCreated = true;
    calls.push_back("create-window");
    return Status::success();
  }
  bool hasDefaultWindowIcon() const override { return icon; }
  Status createTray(const TraySettings& settings) override {
    tray = settings;
    calls.push_back("create-tray");
    return Status::success();
  }
  bool hasMainWindow() const override { return windowCreated; }
  void showWindow() override { calls.push_back("show"); }
  void hideWindow() override { calls.push_back("hide"); }
  void unminimizeWindow() override { calls.push_back("unminimize"); }
  void focusWindow() override { calls.push_back("focus"); }
  void minimizeWindow() override { calls.push_back("minimize"); }
  void toggleMaximizeWindow() override { calls.push_back("toggle-maximize"); }
  void requestCloseWindow() override { calls.push_back("close"); }
  void startDragging() override { calls.push_back("drag"); }
  // Always reports the window as focused.
  bool isWindowFocused() const override { return true; }
  void requestFocus() override { calls.push_back("request-focus"); }
  void emit(const std::string& event, const nlohmann::json& payload) override {
    // The payload is dumped as compact JSON, so a string id appears in quotes.
    calls.push_back("emit " + event + " " + payload.dump());
  }
  Status openUrl(const std::string& url) override {
    calls.push_back("open " + url);
    return Status::success();
  }
  void notify(const std::string& title, const std::string& body) override {
    calls.push_back("notify " + title + ": " + body);
  }
  void showMessageBox(MessageKind kind, const std::string& message,
                      std::function<void(bool)> done) override {
    calls.push_back(std::string(kind == MessageKind::Alert ? "alert " : "confirm ") + message);
    // The callback always gets false, and it gets it before showMessageBox returns.
    done(false);
  }
  void showSaveDialog(const std::string& proposedName,
                      std::function<void(const SaveDialogAnswer&)> done) override {
    calls.push_back("saveDialog " + proposedName);
    done(saveAnswer);
  }
  void relaunch() override { calls.push_back("relaunch"); }
};

}  // namespace palvinor::testing
