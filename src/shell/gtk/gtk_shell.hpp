#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/resume_detector.hpp"
#include "shell/shell.hpp"

typedef struct _GtkApplication GtkApplication;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace palvinor {

class GtkTray;
class GtkWindowMemory;

struct GtkShellOptions {
  std::string applicationId;
  std::string dataDir;   // the webview's persistent data
  std::string cacheDir;  // the webview's cache, and the tray icon file
  std::string contentSecurityPolicy;
  bool automation = false;  // driven by WebKitWebDriver (test builds only)
  // `make bench` (test builds only): print when the page painted, "fcp" for
  // the first contentful paint or the name of a performance mark; empty: off.
  std::string benchPaintMark;
  // Answers save dialogs without showing them (test builds only); see
  // scriptedSaveAnswer() for the forms.
  std::optional<std::string> scriptedSaveAnswer;
  // Test builds only: an automated run still becomes the single instance, so
  // a test can hand it a second launch's deep link.
  bool automationIsSingleInstance = false;
  // Test builds only: URLs for the default browser are appended to this file
  // instead of being opened, so a test can follow them itself.
  std::string openedUrlLog;
};

// The real backend: GTK 3, WebKitGTK 4.1 and AppIndicator. Single instance
// comes from GtkApplication over the session bus; the UI is served from the
// embedded assets on the "app" scheme.
class GtkShell final : public Shell {
 public:
  GtkShell(GtkShellOptions options, std::vector<std::string> argv);
  ~GtkShell() override;

  Result<int> run(ShellHooks& hooks) override;
  void requestExit(int code) override;
  void postToMain(std::function<void()> task) override;

  Status createMainWindow(const WindowSettings& settings) override;
  bool hasDefaultWindowIcon() const override { return hasIcon_; }
  Status createTray(const TraySettings& settings) override;

  bool hasMainWindow() const override { return window_ != nullptr; }
  void showWindow() override;
  void hideWindow() override;
  void unminimizeWindow() override;
  void focusWindow() override;
  void minimizeWindow() override;
  void toggleMaximizeWindow() override;
  void requestCloseWindow() override;
  void startDragging() override;
  bool isWindowFocused() const override;
  void requestFocus() override;

  void emit(const std::string& event, const nlohmann::json& payload) override;
  Status openUrl(const std::string& url) override;
  void notify(const std::string& title, const std::string& body) override;
  void showMessageBox(MessageKind kind, const std::string& message,
                      std::function<void(bool)> done) override;
  void showSaveDialog(const std::string& proposedName,
                      std::function<void(const SaveDialogAnswer&)> done) override;
  void relaunch() override;

  // Test builds export these as application actions on the session bus
  // (org.gtk.Actions), so tests can press the tray's items and request a close.
  void addTestAction(std::string name, std::function<void()> action);
  // Set before run(): the entry page passes through it on every load.
  void setEntryPageFilter(EntryPageFilter filter) { entryPage_ = std::move(filter); }

  // Called from GLib signal trampolines.
  int handleCommandLine(const std::vector<std::string>& argv, bool remote);
  void handleCloseRequest();
  bool handleNavigation(const std::string& url);
  void handleBridgeMessage(const std::string& json,
                           std::function<void(const Result<nlohmann::json>&)> reply);
  WebKitWebView* automationWebView() const { return webView_; }
  void handleAutomationClose();
  void checkForResume();

 private:
  void loadDefaultIcon();
  WebKitWebContext* createWebContext();
  void startSleepWatch();

  GtkShellOptions options_;
  std::vector<std::string> argv_;
  std::string programPath_;
  const std::string bridgeToken_;     // see lib/bridge_admission.hpp
  bool setOptimizingJitOff_ = false;  // the shell's own JavaScriptCore setting, for WebKit only
  ShellHooks* hooks_ = nullptr;
  GtkApplication* app_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* webView_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  std::unique_ptr<GtkTray> tray_;
  std::unique_ptr<GtkWindowMemory> windowMemory_;
  ResumeDetector resumeDetector_;
  unsigned int sleepWatch_ = 0;  // GLib source id; 0 when not running
  bool hasIcon_ = false;
  bool setUp_ = false;
  bool relaunchRequested_ = false;
  int exitCode_ = 0;
  std::optional<std::string> setupError_;
  std::vector<std::pair<std::string, std::function<void()>>> testActions_;
  EntryPageFilter entryPage_;
};

}  // namespace palvinor
