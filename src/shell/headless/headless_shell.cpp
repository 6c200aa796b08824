/*
 * The display-less Shell: run() drains a mutex-guarded task queue on the calling thread until
 * requestExit() stores an exit code. Window, opener, notification and dialog requests are written
 * as JSON lines through the LineWriter instead of reaching the system. Window lines appear only
 * after createMainWindow(), and requestCloseWindow() reaches the hooks only once run() has stored
 * them. Both dialogs answer at once on the calling thread, before they return.
 */
#include "shell/headless/headless_shell.hpp"

#include "shell/scripted_save_answer.hpp"

namespace palvinor {

HeadlessShell::HeadlessShell(LineWriter& writer, HeadlessOptions options)
    : writer_(writer), options_(std::move(options)) {}

Result<int> HeadlessShell::run(ShellHooks& hooks) {
  hooks_ = &hooks;
  if (auto setup = hooks.onSetup(); !setup.ok()) return Result<int>::failure(setup.error());
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      // The predicate covers spurious wake-ups and tasks posted before the wait began, so no
      // notify is lost.
      wake_.wait(lock, [this] { return exitCode_.has_value() || !tasks_.empty(); });
      // The exit code is checked before the queue, so any tasks still queued when exit is
      // requested never run.
      if (exitCode_) return Result<int>::success(*exitCode_);
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The task runs outside the lock, so it may call postToMain() or requestExit() itself;
    // std::mutex is not recursive, so calling it under the lock would deadlock.
    task();
  }
}

void HeadlessShell::requestExit(int code) {
  {
    std::lock_guard lock(mutex_);
    // The first exit code wins: a later requestExit(1) after requestExit(0) still makes run()
    // answer 0.
    if (!exitCode_) exitCode_ = code;
  }
  wake_.notify_all();
}

void HeadlessShell::postToMain(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

Status HeadlessShell::createMainWindow(const WindowSettings&) {
  windowCreated_ = true;
  focused_ = true;
  return Status::success();
}

Status HeadlessShell::createTray(const TraySettings&) { return Status::success(); }

void HeadlessShell::windowLine(const char* what) {
  if (windowCreated_) writer_.write({{"window", what}});
}

void HeadlessShell::showWindow() { windowLine("shown"); }
void HeadlessShell::hideWindow() {
  focused_ = false;
  windowLine("hidden");
}
void HeadlessShell::unminimizeWindow() { windowLine("unminimized"); }
void HeadlessShell::focusWindow() {
  // Focus follows window existence, so isWindowFocused() stays false before createMainWindow().
  focused_ = windowCreated_;
  windowLine("focused");
}
void HeadlessShell::requestFocus() { windowLine("focus-requested"); }
void HeadlessShell::minimizeWindow() {
  focused_ = false;
  windowLine("minimized");
}
void HeadlessShell::toggleMaximizeWindow() { windowLine("maximize-toggled"); }
void HeadlessShell::requestCloseWindow() {
  // hooks_ is only set by run(), so a close request before the loop starts is ignored.
  if (windowCreated_ && hooks_) hooks_->onCloseRequested();
}
void HeadlessShell::startDragging() { windowLine("dragging"); }

void HeadlessShell::emit(const std::string& event, const nlohmann::json& payload) {
  // nlohmann::json stores keys sorted, so the round trip through ordered() writes the payload's
  // keys in that sorted order.
  writer_.write({{"event", event}, {"payload", LineWriter::ordered(payload)}});
}

Status HeadlessShell::openUrl(const std::string& url) {
  writer_.write({{"opened", url}});
  return Status::success();
}

void HeadlessShell::notify(const std::string& title, const std::string& body) {
  writer_.write({{"notified", {{"title", title}, {"body", body}}}});
}

void HeadlessShell::showMessageBox(MessageKind kind, const std::string& message,
                                   std::function<void(bool)> done) {
  writer_.write({{kind == MessageKind::Alert ? "alerted" : "confirmed", message}});
  // Every box, including Confirm, is answered as if OK was pressed.
  done(true);
}

void HeadlessShell::showSaveDialog(const std::string& proposedName,
                                   std::function<void(const SaveDialogAnswer&)> done) {
  writer_.write({{"saveDialog", proposedName}});
  done(scriptedSaveAnswer(options_.saveAnswer, proposedName));
}

void HeadlessShell::relaunch() {
  writer_.write({{"relaunched", true}});
  // No new process is started; the loop just ends with exit code 0 once the line is written.
  requestExit(0);
}

}  // namespace palvinor
