#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "shell/headless/line_writer.hpp"
#include "shell/shell.hpp"

namespace palvinor {

struct HeadlessOptions {
  // What the save dialog answers: a file path, a folder (the proposed name is
  // used inside it), "cancel", or a URI ("scheme://…"), which stands for a
  // location without a file-system path.
  std::string saveAnswer = "cancel";
};

// A shell without a display. Window, opener, notification and dialog requests
// are written as JSON lines so that tests can see them; the event loop is a
// plain task queue on the thread that calls run().
class HeadlessShell final : public Shell {
 public:
  HeadlessShell(LineWriter& writer, HeadlessOptions options);

  Result<int> run(ShellHooks& hooks) override;
  void requestExit(int code) override;
  void postToMain(std::function<void()> task) override;

  Status createMainWindow(const WindowSettings& settings) override;
  bool hasDefaultWindowIcon() const override { return true; }
  Status createTray(const TraySettings& settings) override;

  bool hasMainWindow() const override { return windowCreated_; }
  void showWindow() override;
  void hideWindow() override;
  void unminimizeWindow() override;
  void focusWindow() override;
  void minimizeWindow() override;
  void toggleMaximizeWindow() override;
  void requestCloseWindow() override;
  void startDragging() override;
  bool isWindowFocused() const override { return focused_; }
  void requestFocus() override;

  void emit(const std::string& event, const nlohmann::json& payload) override;
  Status openUrl(const std::string& url) override;
  void notify(const std::string& title, const std::string& body) override;
  void showMessageBox(MessageKind kind, const std::string& message,
                      std::function<void(bool)> done) override;
  void showSaveDialog(const std::string& proposedName,
                      std::function<void(const SaveDialogAnswer&)> done) override;
  void relaunch() override;

  const HeadlessOptions& options() const { return options_; }

 private:
  void windowLine(const char* what);

  LineWriter& writer_;
  HeadlessOptions options_;
  ShellHooks* hooks_ = nullptr;
  bool windowCreated_ = false;
  bool focused_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::optional<int> exitCode_;
};

}  // namespace palvinor
