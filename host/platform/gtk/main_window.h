#pragma once
// The window "main": a GTK window holding the web view with the app's page.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "core/host_core.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/downloads.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/script_dialogs.h"
#include "platform/gtk/smoke_test.h"
#include "platform/gtk/web_policy.h"
#include "platform/window.h"

namespace ostrel::gtk {

class MainWindow {
 public:
  /// Builds the web context, the view and the window; throws
  /// std::runtime_error when the profile folders cannot be created.
  MainWindow(HostCore& core, const WindowOptions& options);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  /// Shows the window, loads the page and runs until the window closes.
  int run();

 private:
  static gboolean on_delete_event(GtkWidget* window, GdkEvent* event, gpointer self);
  static void on_view_close(WebKitWebView* view, gpointer self);
  static void on_destroy(GtkWidget* window, gpointer self);
  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                        gpointer self);

  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self);
  static WebKitWebView* on_automation_create_web_view(WebKitAutomationSession* session, gpointer self);

  void quit(int exit_code);

  HostCore& core_;
  int exit_code_ = 0;
  bool quitting_ = false;
  gint64 last_recovery_us_ = 0;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<GtkWindow> window_;
  std::unique_ptr<Downloads> downloads_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<WebPolicy> policy_;
  std::unique_ptr<ScriptDialogs> dialogs_;
  std::unique_ptr<SmokeTest> smoke_test_;
  SignalConnection delete_connection_;
  SignalConnection close_connection_;
  SignalConnection destroy_connection_;
  SignalConnection terminated_connection_;
  SignalConnection automation_connection_;
  SignalConnection automation_view_connection_;
};

}  // namespace ostrel::gtk
