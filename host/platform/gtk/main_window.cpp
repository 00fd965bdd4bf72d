/*
 * Builds and runs the app's one top-level window: a WebKit context whose profile lives in the
 * app's folders, a content manager carrying the start-up scripts, a web view inside a GTK window,
 * and the Downloads, Bridge, WebPolicy, ScriptDialogs and SmokeTest helpers. run() shows the
 * window, loads kStartUri and blocks in gtk_main until on_destroy leaves the loop. Closing goes
 * through the page: delete-event asks WebKit to try closing, the view's "close" calls quit, quit
 * destroys the window, and "destroy" sets quitting_ and stops the loop. Each handler gets a raw
 * pointer to this object, so the destructor disconnects them all before releasing the helpers.
 */
#include "platform/gtk/main_window.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/gtk/app_scheme.h"
#include "platform/gtk/app_uri.h"

namespace ostrel::gtk {
namespace {

constexpr const char* kTitle = "Ostrel";
constexpr const char* kLabel = "main";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// A crashed page is reloaded, but not in a loop when it keeps crashing.
constexpr gint64 kMinRecoveryIntervalUs = 10 * G_USEC_PER_SEC;

// The error_code overload of create_directories reports nothing when the folder already exists and
// does not throw. A real failure becomes a runtime_error naming the path, which escapes the
// MainWindow constructor.
void ensure_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + error.message());
}

// The profile (IndexedDB, localStorage) lives in explicit folders: without
// them WebKitGTK keeps it in a place it may not persist.
GObjectPtr<WebKitWebContext> make_context(const AppPaths& paths) {
  // Both folders must exist before the data manager is created on them.
  ensure_folder(paths.webview_data_dir);
  ensure_folder(paths.webview_cache_dir);
  const auto data = adopt(
      webkit_website_data_manager_new("base-data-directory", paths.webview_data_dir.c_str(),
                                      "base-cache-directory", paths.webview_cache_dir.c_str(), nullptr));
  auto context = adopt(webkit_web_context_new_with_website_data_manager(data.get()));
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The interface is French: date fields show day/month/year whatever the system's locale.
  const gchar* const languages[] = {"fr-FR", "fr", nullptr};
  // WebKit reads the language list up to the terminating nullptr.
  webkit_web_context_set_preferred_languages(context.get(), languages);
  return context;
}

// The script is injected only into the top frame, at document start, so it runs before the page's
// own scripts. With no allow or block lists it applies to every page. The content manager takes
// its own reference, so the unref here drops only this function's reference.
void add_script(WebKitUserContentManager* content, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

// context_ and content_ are built in the initializer list in their declaration order. The scheme
// handler and Downloads are attached to the context before any view exists, so the first page load
// already goes through them.
MainWindow::MainWindow(HostCore& core, const WindowOptions& options)
    : core_(core), context_(make_context(core.paths())), content_(adopt(webkit_user_content_manager_new())) {
  register_app_scheme(context_.get(), core_);
  downloads_ = std::make_unique<Downloads>(core_, context_.get());

  // In smoke-test mode the timing script is added before the start-up script.
  if (options.smoke_test) add_script(content_.get(), SmokeTest::timing_script());
  add_script(content_.get(), core_.startup_script(Bridge::transport_js()));

  const auto settings = adopt(webkit_settings_new());
  apply_web_settings(settings.get());
  // In smoke-test mode page console output goes to stdout, and mock capture devices are on only
  // when SmokeTest::wants_mock_camera() returns true.
  if (options.smoke_test) {
    g_object_set(settings.get(), "enable-write-console-messages-to-stdout", TRUE,
                 "enable-mock-capture-devices", SmokeTest::wants_mock_camera(), nullptr);
  }
  // Automation has to be allowed on the context before a driver can start a session. The session
  // itself is handled in on_automation_started.
  if (options.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    automation_connection_ = SignalConnection(context_.get(), "automation-started",
                                              G_CALLBACK(&MainWindow::on_automation_started), this);
  }
  // A fresh web view is a floating widget; retain sinks it so view_ holds a strong reference of
  // its own, separate from the one gtk_container_add gives the window.
  // "is-controlled-by-automation" can only be set here, at construction.
  view_ = retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content_.get(), "settings",
      settings.get(), "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr)));

  // retain adds this object's own reference to the toplevel, so window_ stays a valid pointer even
  // after gtk_widget_destroy has run.
  window_ = retain(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  gtk_window_set_title(window_.get(), kTitle);
  gtk_window_set_role(window_.get(), kLabel);
  gtk_widget_set_name(GTK_WIDGET(window_.get()), kLabel);
  gtk_window_set_icon_name(window_.get(), "ostrel");
  gtk_window_set_default_size(window_.get(), kDefaultWidth, kDefaultHeight);
  // Zero-initialised, and only the min fields are read, because the mask is GDK_HINT_MIN_SIZE.
  GdkGeometry minimum{};
  minimum.min_width = kMinWidth;
  minimum.min_height = kMinHeight;
  gtk_window_set_geometry_hints(window_.get(), nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(view_.get()));

  // Bridge and WebPolicy need the finished view, so they are built after it.
  bridge_ = std::make_unique<Bridge>(core_, content_.get(), view_.get());
  policy_ = std::make_unique<WebPolicy>(core_, view_.get());
  // A driven window keeps WebKit's own message boxes: the driver answers those.
  if (!options.automation) dialogs_ = std::make_unique<ScriptDialogs>(view_.get(), window_.get());
  if (options.smoke_test) {
    // The smoke test ends the run through quit, which sets the process exit code it passes.
    smoke_test_ = std::make_unique<SmokeTest>(view_.get(), [this](int code) { quit(code); });
  }

  // The lifecycle handlers are connected last, once every member they might touch exists.
  delete_connection_ =
      SignalConnection(window_.get(), "delete-event", G_CALLBACK(&MainWindow::on_delete_event), this);
  close_connection_ = SignalConnection(view_.get(), "close", G_CALLBACK(&MainWindow::on_view_close), this);
  destroy_connection_ = SignalConnection(window_.get(), "destroy", G_CALLBACK(&MainWindow::on_destroy), this);
  terminated_connection_ = SignalConnection(view_.get(), "web-process-terminated",
                                            G_CALLBACK(&MainWindow::on_web_process_terminated), this);
}

MainWindow::~MainWindow() {
  // Handlers go before the objects they point into.
  delete_connection_.disconnect();
  close_connection_.disconnect();
  destroy_connection_.disconnect();
  terminated_connection_.disconnect();
  automation_view_connection_.disconnect();
  automation_connection_.disconnect();
  smoke_test_.reset();
  dialogs_.reset();
  policy_.reset();
  bridge_.reset();
  downloads_.reset();
  // After quit or on_destroy the window is already destroyed, so quitting_ prevents a second
  // gtk_widget_destroy. window_ then releases its own reference when the members are destroyed.
  if (window_ && !quitting_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

// The page is loaded after the window is shown. gtk_main returns only after on_destroy calls
// gtk_main_quit, and the result is the code from the last quit call, or 0 if quit was never
// called.
int MainWindow::run() {
  gtk_widget_show_all(GTK_WIDGET(window_.get()));
  gtk_window_present(window_.get());
  webkit_web_view_load_uri(view_.get(), kStartUri);
  gtk_main();
  return exit_code_;
}

// The code is stored even on a repeated call, so the last call before the loop ends decides the
// exit code. Only the first call destroys the window.
void MainWindow::quit(int exit_code) {
  exit_code_ = exit_code;
  if (quitting_) return;
  quitting_ = true;
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

// Closing asks the page first: WebKit answers with the leave-page confirmation
// (see ScriptDialogs) when the page wants one, then "close" when it may go.
gboolean MainWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<MainWindow*>(self);
  if (!webkit_web_view_get_is_web_process_responsive(window.view_.get()))
    return FALSE;  // a hung page can't ask
  webkit_web_view_try_close(window.view_.get());
  // TRUE keeps the window open. It goes only when WebKit emits "close", handled in on_view_close.
  return TRUE;
}

// The driver's session gets the app's own view: same page, bridge and profile.
void MainWindow::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto& window = *static_cast<MainWindow*>(self);
  window.core_.log("info", "window", "automation session started");
  // The driver matches its "browserName" against this name.
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "ostrel");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Assigning to the connection disconnects the one from any earlier session.
  window.automation_view_connection_ = SignalConnection(
      session, "create-web-view", G_CALLBACK(&MainWindow::on_automation_create_web_view), self);
}

// Hands the driver the existing view instead of a new one.
WebKitWebView* MainWindow::on_automation_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<MainWindow*>(self)->view_.get();
}

void MainWindow::on_view_close(WebKitWebView*, gpointer self) { static_cast<MainWindow*>(self)->quit(0); }

// Setting quitting_ keeps quit and the destructor from destroying the window a second time.
void MainWindow::on_destroy(GtkWidget*, gpointer self) {
  static_cast<MainWindow*>(self)->quitting_ = true;
  gtk_main_quit();
}

void MainWindow::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                           gpointer self) {
  auto& window = *static_cast<MainWindow*>(self);
  window.core_.log("error", "window",
                   reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "the web process crashed"
                   : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the web process ran out of memory"
                                                                        : "the web process was ended");
  // The records are already on disk; a blank window would leave the user stuck.
  if (window.smoke_test_ || window.quitting_) return;
  // Monotonic microseconds. Example: a crash at 100 s reloads the page; a crash at 105 s is only
  // logged; a crash at 112 s reloads again.
  const gint64 now = g_get_monotonic_time();
  if (now - window.last_recovery_us_ < kMinRecoveryIntervalUs) return;
  window.last_recovery_us_ = now;
  window.core_.log("info", "window", "reloading the page");
  webkit_web_view_load_uri(view, kStartUri);
}

}  // namespace ostrel::gtk
