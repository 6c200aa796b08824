/*
 * The GTK and WebKitGTK host: one GtkApplication, one window holding a WebKitWebView, and platform
 * services such as tray, dialogs, notifications, opening links and relaunch. run registers the
 * application and enters the GLib main loop. The first "command-line" signal runs the hooks' setup
 * and holds the application. The static callbacks below cast their user data back to GtkShell and
 * forward to its handle methods, which consult ShellHooks. The app scheme is served from embedded
 * assets, and script messages reach the hooks only after admitBridgeMessage checks the page
 * address and bridgeToken_.
 */
#include "shell/gtk/gtk_shell.hpp"

#include <gtk/gtk.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "assets/embedded_assets.hpp"
#include "build_config.hpp"
#include "lib/app_identity.hpp"
#include "lib/bench_probe.hpp"
#include "lib/bridge_admission.hpp"
#include "lib/entry_page.hpp"
#include "lib/page_scripts.hpp"
#include "lib/private_files.hpp"
#include "lib/url.hpp"
#include "shell/gtk/bench_paint_report.hpp"
#include "shell/gtk/gtk_tray.hpp"
#include "shell/gtk/gtk_window_memory.hpp"
#include "shell/scripted_save_answer.hpp"

namespace palvinor {
namespace {

// The web process inherits this environment, and JavaScriptCore reads its
// options from it. Its optimizing tier (DFG, and FTL above it) compiles the
// UI's hot start-up code on a second thread while the page is still
// rendering, and keeps about 8 MB of compiled code and compiler memory: on two
// cores the start is slower with it, and UI code (short, branchy, run on user
// input) gains little from it. The baseline JIT stays. A value already in the
// environment wins, so the tier can be turned back on to compare. True when
// this set it: programs the app launches must not inherit it (a WebKit-based
// browser would run without the tier).
constexpr const char* kOptimizingJitVariable = "JSC_useDFGJIT";
// The variable is written only when absent. The constructor calls this before any web context
// exists, so the web process inherits it.
bool startWebProcessWithoutOptimizingJit() {
  if (g_getenv(kOptimizingJitVariable)) return false;
  g_setenv(kOptimizingJitVariable, "false", TRUE);
  return true;
}

using Json = nlohmann::json;

// ---- GLib trampolines -------------------------------------------------------

int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self) {
  // The arguments are copied into std::strings before g_strfreev frees the array. The returned int
  // becomes this command line's exit status.
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
  std::vector<std::string> args(argv, argv + argc);
  g_strfreev(argv);
  return static_cast<GtkShell*>(self)->handleCommandLine(
      args, g_application_command_line_get_is_remote(commandLine));
}

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkShell*>(self)->handleCloseRequest();
  return TRUE;  // never let the window be destroyed by a close request
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer self) {
  // Response and other decisions keep WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  // A null URI reaches the hooks as an empty string.
  bool allowed = static_cast<GtkShell*>(self)->handleNavigation(uri ? uri : "");
  // A new window never opens: an admitted target would still replace nothing.
  if (allowed && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  // TRUE tells WebKit the decision has been made here.
  return TRUE;
}

// Owned by the scheme registration and deleted by its destroy notify; entryPage points into the
// shell, which must outlive the web context.
struct SchemeContext {
  std::string csp;
  const EntryPageFilter* entryPage;  // the shell's; empty when unset
};

void finishWithBody(WebKitURISchemeRequest* request, int status, const char* reason,
                    const std::string& mediaType, std::string body, const std::string& csp) {
  // g_bytes_new copies the body, so the string may go away after this call. The local references
  // to stream and bytes are dropped at the end.
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, mediaType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // With custom headers WebKit reads the type from them, not from the
  // response's content type alone; without it stylesheets are dropped.
  soup_message_headers_append(headers, "Content-Type", mediaType.c_str());
  // The same policy goes on every answer, 404 and 500 included.
  soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // The built page loads its script and stylesheet in CORS mode; the app
  // origin vouches for its own files.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "app://localhost");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Only the app host is served; any other host, an unknown path or an unparsable URI gets 404. A
// null path is treated as "/".
void onAppSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto* context = static_cast<const SchemeContext*>(data);
  auto url = parseUrl(webkit_uri_scheme_request_get_uri(request));
  const char* path = webkit_uri_scheme_request_get_path(request);
  const assets::EmbeddedAsset* asset =
      url && url->host == kAppHost ? assets::find(path ? path : "/") : nullptr;
  if (!asset) {
    finishWithBody(request, 404, "Not Found", "text/plain", "Not found", context->csp);
    return;
  }
  // An asset that does not decompress answers 500 rather than sending partial bytes.
  auto bytes = assets::decompress(*asset);
  if (!bytes) {
    finishWithBody(request, 500, "Internal Error", "text/plain", "Damaged asset", context->csp);
    return;
  }
  // Parameters after ";" are dropped, so "text/html; charset=utf-8" becomes "text/html" for both
  // the content type and the header.
  std::string mediaType(asset->mediaType.substr(0, asset->mediaType.find(';')));
  // Only the entry page, and only when a filter is set, goes through the filter; every other asset
  // is answered directly.
  if (!isEntryPagePath(path ? path : "/") || !*context->entryPage) {
    finishWithBody(request, 200, "OK", mediaType, std::move(*bytes), context->csp);
    return;
  }
  // The request is referenced so the filter may answer later; its callback finishes and releases
  // it. The policy is captured by value.
  g_object_ref(request);
  (*context->entryPage)(std::move(*bytes),
                        [request, mediaType, csp = context->csp](std::string page) {
                          finishWithBody(request, 200, "OK", mediaType, std::move(page), csp);
                          g_object_unref(request);
                        });
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer self) {
  // A value that does not convert to JSON text is passed on as "null".
  char* text = jsc_value_to_json(value, 0);
  std::string json = text ? text : "null";
  g_free(text);
  // Reply and JavaScript context are referenced so the answer may come later. The callback must
  // run once, since it releases both.
  webkit_script_message_reply_ref(reply);
  JSCContext* jsContext = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  static_cast<GtkShell*>(self)->handleBridgeMessage(
      json, [reply, jsContext](const Result<Json>& result) {
        if (result.ok()) {
          // With error_handler_t::replace, invalid UTF-8 in the result is replaced instead of
          // making dump throw.
          std::string answer = result.value().dump(-1, ' ', false, Json::error_handler_t::replace);
          JSCValue* replyValue = jsc_value_new_from_json(jsContext, answer.c_str());
          webkit_script_message_reply_return_value(reply, replyValue);
          g_object_unref(replyValue);
        } else {
          webkit_script_message_reply_return_error_message(reply, result.error().c_str());
        }
        webkit_script_message_reply_unref(reply);
        g_object_unref(jsContext);
      });
  // TRUE marks the message as handled, with the reply owned here.
  return TRUE;
}

// Each view an automation session asks for is whatever automationWebView returns.
GtkWidget* onAutomationCreateWebView(WebKitAutomationSession*, gpointer self) {
  return GTK_WIDGET(static_cast<GtkShell*>(self)->automationWebView());
}

// The automation client sees the product name and the build's version numbers.
void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kProductName);
  webkit_application_info_set_version(info, build::kVersionMajor, build::kVersionMinor,
                                      build::kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateWebView), self);
}

void onFirstPaintMeasured(GObject* view, GAsyncResult* result, gpointer) {
  palvinor::printPaintReport(view, result);
}

// When a load finishes, kFirstPaintProbe runs with its "mark" argument set to the bench mark;
// printPaintReport prints the answer. The mark points into options_.benchPaintMark, which must
// stay unchanged while the view lives.
void onLoadChangedReportPaint(WebKitWebView* view, WebKitLoadEvent event, gpointer mark) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "mark", "s", static_cast<const char*>(mark));
  webkit_web_view_call_async_javascript_function(view, kFirstPaintProbe, -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, onFirstPaintMeasured, nullptr);
}

// Often enough that the page hears of a wake-up within seconds; rare enough to cost nothing.
constexpr guint kSleepWatchSeconds = 10;

// Nanoseconds since the given clock's start; the structure is zero-initialised, so a failed
// clock_gettime reads as zero.
std::chrono::nanoseconds clockNow(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// G_SOURCE_CONTINUE keeps the timer running until the destructor removes it.
gboolean onSleepWatch(gpointer self) {
  static_cast<GtkShell*>(self)->checkForResume();
  return G_SOURCE_CONTINUE;
}

void onWebViewClose(WebKitWebView*, gpointer self) {
  static_cast<GtkShell*>(self)->handleAutomationClose();
}

// Runs on the main loop once (G_SOURCE_REMOVE) and deletes the heap copy made by postToMain.
gboolean runPosted(gpointer data) {
  auto* task = static_cast<std::function<void()>*>(data);
  (*task)();
  delete task;
  return G_SOURCE_REMOVE;
}

// The pointer leads to the std::function stored in testActions_, which must stay at that address
// while the application runs.
void runTestAction(GSimpleAction*, GVariant*, gpointer action) {
  (*static_cast<std::function<void()>*>(action))();
}

// Only OK gives true; Cancel, closing the dialog or any other response gives false. The callback
// and the dialog are freed after the first response.
void onMessageResponse(GtkDialog* dialog, int response, gpointer data) {
  auto* done = static_cast<std::function<void(bool)>*>(data);
  (*done)(response == GTK_RESPONSE_OK);
  delete done;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

using SaveDone = std::function<void(const SaveDialogAnswer&)>;

// unique_ptr deletes the callback after its one call. Accept with a local path gives Chosen;
// accept without one, such as a remote file, gives NotAPath with the URI; anything else gives
// Cancelled.
void onSaveResponse(GtkNativeDialog* dialog, int response, gpointer data) {
  std::unique_ptr<SaveDone> done(static_cast<SaveDone*>(data));
  SaveDialogAnswer answer{SaveDialogAnswer::Outcome::Cancelled, {}};
  if (response == GTK_RESPONSE_ACCEPT) {
    GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
    char* path = file ? g_file_get_path(file) : nullptr;
    if (path) {
      answer = {SaveDialogAnswer::Outcome::Chosen, path};
    } else {
      char* uri = file ? g_file_get_uri(file) : nullptr;
      answer = {SaveDialogAnswer::Outcome::NotAPath,
                std::string("not a local file: ") + (uri ? uri : "(none)")};
      g_free(uri);
    }
    g_free(path);
    if (file) g_object_unref(file);
  }
  // Drops the reference made at creation, before the callback runs.
  g_object_unref(dialog);
  (*done)(answer);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------

GtkShell::GtkShell(GtkShellOptions options, std::vector<std::string> argv)
    : options_(std::move(options)), argv_(std::move(argv)), bridgeToken_(newBridgeToken()) {
  // This must come before createWebContext, so the web process starts with the JIT setting.
  setOptimizingJitOff_ = startWebProcessWithoutOptimizingJit();
  std::error_code error;
  // Resolved now, while it still names the file that was started. If it cannot be read, the
  // literal "/proc/self/exe" is kept.
  programPath_ = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) programPath_ = "/proc/self/exe";
}

GtkShell::~GtkShell() {
  // The timer goes first, because its callback holds this.
  if (sleepWatch_ != 0) g_source_remove(sleepWatch_);
  windowMemory_.reset();
  tray_.reset();
  if (context_) g_object_unref(context_);
  if (app_) g_object_unref(app_);
}

Result<int> GtkShell::run(ShellHooks& hooks) {
  // The hooks must outlive run, since every signal handler reaches them through this pointer.
  hooks_ = &hooks;
  auto flags = G_APPLICATION_HANDLES_COMMAND_LINE;
  // WebDriver starts a fresh browser per session, so automation never joins
  // (or becomes) the user's running instance.
  if (options_.automation && !options_.automationIsSingleInstance) {
    flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
  }
  app_ = gtk_application_new(options_.applicationId.c_str(), flags);
  g_signal_connect(app_, "command-line", G_CALLBACK(onCommandLine), this);
  // Test actions must be added before run; each becomes an application action under its name, and
  // activating it calls the stored function.
  for (auto& [name, action] : testActions_) {
    GSimpleAction* simple = g_simple_action_new(name.c_str(), nullptr);
    g_signal_connect_data(simple, "activate", G_CALLBACK(runTestAction), &action, nullptr,
                          GConnectFlags(0));
    g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(simple));
    g_object_unref(simple);
  }

  std::vector<char*> argv;
  // g_application_run takes non-const char pointers, so they point into argv_'s own strings.
  for (auto& arg : argv_) argv.push_back(arg.data());
  int status = g_application_run(G_APPLICATION(app_), static_cast<int>(argv.size()), argv.data());
  tray_.reset();
  // A failed setup is reported as an error, not as an exit status.
  if (setupError_) return Result<int>::failure(*setupError_);
  if (relaunchRequested_) {
    // The bus name is released now, so the new process becomes the instance.
    // The path read at start: after an update /proc/self/exe names the old,
    // replaced file, and the restart must run the new one.
    // It sets its own environment for WebKit again, as a fresh start does.
    if (setOptimizingJitOff_) g_unsetenv(kOptimizingJitVariable);
    // Only the program name is passed on; other arguments are not. execv returns only on failure,
    // and then the normal return below runs.
    std::vector<char*> execArgs{argv_.empty() ? nullptr : argv_[0].data(), nullptr};
    execv(programPath_.c_str(), execArgs.data());
  }
  // A non-zero status from the loop takes precedence over exitCode_.
  return Result<int>::success(status == 0 ? exitCode_ : status);
}

void GtkShell::addTestAction(std::string name, std::function<void()> action) {
  testActions_.emplace_back(std::move(name), std::move(action));
}

int GtkShell::handleCommandLine(const std::vector<std::string>& argv, bool remote) {
  // Setup runs once, on the first invocation; later ones, including those forwarded from a second
  // launch, go straight to onCommandLine.
  if (!setUp_) {
    loadDefaultIcon();
    if (auto setup = hooks_->onSetup(); !setup.ok()) {
      setupError_ = setup.error();
      // The loop ends at once; run then returns setupError_.
      g_application_quit(G_APPLICATION(app_));
      return 1;
    }
    setUp_ = true;
    // The app lives on while its window is hidden; only quit ends it.
    g_application_hold(G_APPLICATION(app_));
  }
  hooks_->onCommandLine(argv, remote);
  return 0;
}

void GtkShell::requestExit(int code) {
  exitCode_ = code;
  if (tray_) tray_->remove();
  if (windowMemory_) windowMemory_->forget();
  // The window is destroyed and both pointers cleared, so later calls such as emit or showWindow
  // see no window.
  if (window_) {
    gtk_widget_destroy(window_);
    window_ = nullptr;
    webView_ = nullptr;
  }
  // The quit also ends the loop despite the hold taken at setup.
  if (app_) g_application_quit(G_APPLICATION(app_));
}

void GtkShell::postToMain(std::function<void()> task) {
  // g_idle_add_full may be called from any thread; runPosted takes ownership of the heap copy.
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new std::function<void()>(std::move(task)),
                  nullptr);
}

void GtkShell::loadDefaultIcon() {
  const auto* icon = assets::find("/brand/icon.png");
  auto bytes = icon ? assets::decompress(*icon) : std::nullopt;
  if (!bytes) return;
  // The bytes are copied with g_memdup2 because the stream outlives the local buffer; the stream
  // frees the copy with g_free.
  GInputStream* stream = g_memory_input_stream_new_from_data(
      g_memdup2(bytes->data(), bytes->size()), static_cast<gssize>(bytes->size()), g_free);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  g_object_unref(stream);
  // A missing or undecodable icon leaves hasIcon_ false and sets no default icon.
  if (!pixbuf) return;
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
  hasIcon_ = true;
}

// ---- window -----------------------------------------------------------------

WebKitWebContext* GtkShell::createWebContext() {
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", options_.dataDir.c_str(),
                                      "base-cache-directory", options_.cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // Deleted by the destroy notify when the context drops the scheme; entryPage_ is held by
  // address, not copied.
  auto* schemeContext = new SchemeContext{options_.contentSecurityPolicy, &entryPage_};
  webkit_web_context_register_uri_scheme(context, kAppScheme, onAppSchemeRequest, schemeContext,
                                         [](gpointer p) { delete static_cast<SchemeContext*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Pages on the app scheme count as a secure origin and may make CORS requests, which the
  // Access-Control-Allow-Origin header in finishWithBody answers.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);

  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
  return context;
}

Status GtkShell::createMainWindow(const WindowSettings& settings) {
  for (const auto* folder : {&options_.dataDir, &options_.cacheDir}) {
    // Both folders must exist before the web context uses them; a failure returns before any
    // WebKit object is made.
    if (auto made = ensurePrivateFolder(*folder); !made.ok()) {
      return Status::failure("data folder: " + made.error());
    }
  }
  context_ = createWebContext();

  // Only the app's own top-level document gets the bridge object and its
  // token; the host checks both on every message.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The pattern covers every path on the app host; the bridge script is injected at document
  // start, into top frames matching it only.
  const std::string appPages = std::string(kAppScheme) + "://" + kAppHost + "/*";
  const char* const allowList[] = {appPages.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(pageScript(bridgeToken_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // The handler is registered with reply support; the signal's detail is the handler name, so only
  // that handler's messages reach onScriptMessage.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, kBridgeHandlerName, nullptr);
  g_signal_connect(
      content, (std::string("script-message-with-reply-received::") + kBridgeHandlerName).c_str(),
      G_CALLBACK(onScriptMessage), this);

  webView_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content,
                   "is-controlled-by-automation", options_.automation, nullptr));
  // The view holds its own reference to the content manager.
  g_object_unref(content);
  if (!webView_) return Status::failure("the webview cannot be created");

  WebKitSettings* webSettings = webkit_web_view_get_settings(webView_);
  // Hardware acceleration never; developer tools, swipe navigation and script-opened windows are
  // off.
  webkit_settings_set_hardware_acceleration_policy(webSettings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(webSettings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(webSettings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(webSettings, FALSE);
  g_signal_connect(webView_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  if (options_.automation) g_signal_connect(webView_, "close", G_CALLBACK(onWebViewClose), this);
  if (!options_.benchPaintMark.empty()) {
    g_signal_connect(webView_, "load-changed", G_CALLBACK(onLoadChangedReportPaint),
                     const_cast<char*>(options_.benchPaintMark.c_str()));
  }

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_application_add_window(app_, GTK_WINDOW(window_));
  gtk_window_set_title(GTK_WINDOW(window_), settings.title.c_str());
  gtk_window_set_role(GTK_WINDOW(window_), settings.label.c_str());
  GdkGeometry hints{};
  hints.min_width = settings.minWidth;
  hints.min_height = settings.minHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window_), settings.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), settings.decorated);
  // Where the window stood last time, if this screen still has room for it;
  // else the default size, centred on the primary monitor.
  windowMemory_ = std::make_unique<GtkWindowMemory>(options_.dataDir);
  // Restored before gtk_widget_show_all, so the window first appears at the restored place.
  windowMemory_->restore(GTK_WINDOW(window_), {settings.width, settings.height},
                         {settings.minWidth, settings.minHeight});
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(webView_));

  // Automation sessions navigate by themselves, so the configured address is loaded only outside
  // them.
  if (!settings.url.empty() && !options_.automation)
    webkit_web_view_load_uri(webView_, settings.url.c_str());
  gtk_widget_show_all(window_);
  startSleepWatch();
  return Status::success();
}

void GtkShell::startSleepWatch() {
  // Repeated calls keep one timer.
  if (sleepWatch_ != 0) return;
  checkForResume();  // the baseline
  sleepWatch_ = g_timeout_add_seconds(kSleepWatchSeconds, onSleepWatch, this);
}

void GtkShell::checkForResume() {
  // CLOCK_MONOTONIC does not advance during suspend while CLOCK_BOOTTIME does; both go to
  // resumeDetector_. hooks_ is checked because it may still be unset.
  if (resumeDetector_.sample(clockNow(CLOCK_MONOTONIC), clockNow(CLOCK_BOOTTIME)) && hooks_) {
    hooks_->onResumedFromSleep();
  }
}

Status GtkShell::createTray(const TraySettings& settings) {
  const auto* icon = assets::find("/brand/icon.png");
  auto bytes = icon ? assets::decompress(*icon) : std::nullopt;
  // A missing or damaged embedded icon fails before any tray object exists.
  if (!bytes) return Status::failure("bundle icon");
  tray_ = std::make_unique<GtkTray>();
  return tray_->create(settings, options_.cacheDir + "/tray", *bytes,
                       [this](const std::string& id) { hooks_->onTrayItem(id); });
}

void GtkShell::showWindow() {
  if (window_) gtk_widget_show(window_);
}
void GtkShell::hideWindow() {
  if (window_) gtk_widget_hide(window_);
}
void GtkShell::unminimizeWindow() {
  if (window_) gtk_window_deiconify(GTK_WINDOW(window_));
}
void GtkShell::focusWindow() {
  if (window_) gtk_window_present(GTK_WINDOW(window_));
}
void GtkShell::requestFocus() {
  // gtk_window_present would also show and deiconify; only a window that is on
  // screen is asked for the focus.
  if (!window_ || !gtk_widget_get_visible(window_)) return;
  GdkWindow* surface = gtk_widget_get_window(window_);
  // A minimised window is left alone rather than being raised.
  if (!surface || (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED)) return;
  gdk_window_focus(surface, GDK_CURRENT_TIME);
}
void GtkShell::minimizeWindow() {
  if (window_) gtk_window_iconify(GTK_WINDOW(window_));
}
void GtkShell::toggleMaximizeWindow() {
  if (!window_) return;
  if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
}
void GtkShell::requestCloseWindow() {
  if (window_) gtk_window_close(GTK_WINDOW(window_));
}
void GtkShell::startDragging() {
  if (!window_) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  // Without a seat or pointer no drag starts.
  if (!pointer) return;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The move drag uses button 1 at the pointer's current root position.
  gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
}
bool GtkShell::isWindowFocused() const {
  return window_ && gtk_window_is_active(GTK_WINDOW(window_));
}

void GtkShell::handleCloseRequest() {
  if (hooks_) hooks_->onCloseRequested();
}

// True lets a navigation proceed; onDecidePolicy still ignores every new-window request.
bool GtkShell::handleNavigation(const std::string& url) { return hooks_->onNavigation(url); }

// The signal names no frame, so the sender is told by the address of the
// view's document at receipt and by the token only the app page's own script
// holds.
void GtkShell::handleBridgeMessage(const std::string& json,
                                   std::function<void(const Result<Json>&)> reply) {
  auto envelope = Json::parse(json, nullptr, false);
  // The sender is judged by the document the view shows now, not the one that sent the message.
  const char* uri = webView_ ? webkit_web_view_get_uri(webView_) : nullptr;
  auto admission =
      admitBridgeMessage(linuxAppOriginForms(), uri ? uri : "",
                         envelope.is_discarded() ? Json(nullptr) : envelope, bridgeToken_);
  if (auto* refused = std::get_if<RefusedBridgeMessage>(&admission)) {
    // The reason goes only to stderr; the page gets the generic error.
    std::cerr << kRefusedBridgeMessageLog << refused->reason << std::endl;
    reply(Result<Json>::failure(kRefusedBridgeMessageError));
    return;
  }
  hooks_->onBridgeMessage(std::get<AdmittedBridgeMessage>(admission).message, std::move(reply));
}

// A close from the automation session ends the application with code 0.
void GtkShell::handleAutomationClose() { requestExit(0); }

// ---- services ---------------------------------------------------------------

void GtkShell::emit(const std::string& event, const Json& payload) {
  if (!webView_) return;
  // The event name goes through Json so it is a quoted string literal. The guard makes the script
  // do nothing when the bridge object is absent, and its result is ignored.
  std::string script = "window.__PALVINOR__&&window.__PALVINOR__.__dispatch(" + Json(event).dump() +
                       "," + payload.dump(-1, ' ', false, Json::error_handler_t::replace) + ")";
  webkit_web_view_evaluate_javascript(webView_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

Status GtkShell::openUrl(const std::string& url) {
  // With a log path set, the address is appended there instead of being opened, and a failed write
  // is reported.
  if (!options_.openedUrlLog.empty()) {
    std::ofstream log(options_.openedUrlLog, std::ios::app);
    log << url << '\n';
    return log ? Status::success() : Status::failure("cannot write " + options_.openedUrlLog);
  }
  // The display's launch context also carries the startup notification, so
  // the browser may take the focus.
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gdk_display_get_default());
  // Launched programs must start without the JIT override this process added.
  if (setOptimizingJitOff_) {
    g_app_launch_context_unsetenv(G_APP_LAUNCH_CONTEXT(launch), kOptimizingJitVariable);
  }
  GError* error = nullptr;
  const bool launched =
      g_app_info_launch_default_for_uri(url.c_str(), G_APP_LAUNCH_CONTEXT(launch), &error);
  g_object_unref(launch);
  if (!launched) {
    // Without a GError a generic message is returned.
    std::string text = error ? error->message : "no application opens this address";
    g_clear_error(&error);
    return Status::failure(text);
  }
  return Status::success();
}

void GtkShell::notify(const std::string& title, const std::string& body) {
  GNotification* notification = g_notification_new(title.c_str());
  g_notification_set_body(notification, body.c_str());
  // No notification id is given, so each call sends a new notification.
  g_application_send_notification(G_APPLICATION(app_), nullptr, notification);
  g_object_unref(notification);
}

void GtkShell::showMessageBox(MessageKind kind, const std::string& message,
                              std::function<void(bool)> done) {
  // Alert gives an info dialog with OK; any other kind gives a question with OK and Cancel. The
  // call returns at once, and done runs later from onMessageResponse.
  GtkWidget* dialog = gtk_message_dialog_new(
      window_ ? GTK_WINDOW(window_) : nullptr,
      GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      kind == MessageKind::Alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      kind == MessageKind::Alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kProductName);
  g_signal_connect(dialog, "response", G_CALLBACK(onMessageResponse),
                   new std::function<void(bool)>(std::move(done)));
  gtk_widget_show(dialog);
}

void GtkShell::showSaveDialog(const std::string& proposedName,
                              std::function<void(const SaveDialogAnswer&)> done) {
  if (options_.scriptedSaveAnswer) {
    // A scripted answer is given at once, with no dialog.
    done(scriptedSaveAnswer(*options_.scriptedSaveAnswer, proposedName));
    return;
  }
  // No title, filter or start folder: the platform's own dialog decides.
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(nullptr, window_ ? GTK_WINDOW(window_) : nullptr,
                                  GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // The dialog itself asks before replacing an existing file.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, proposedName.c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The dialog keeps itself (and the callback) until it answers.
  g_signal_connect(dialog, "response", G_CALLBACK(onSaveResponse), new SaveDone(std::move(done)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void GtkShell::relaunch() {
  // run reads this flag after the main loop ends.
  relaunchRequested_ = true;
  requestExit(0);
}

}  // namespace palvinor
