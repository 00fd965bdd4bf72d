#pragma once
// `ostrel --smoke-test`: load the page, check the host object, print the
// start-up timings and end the process; non-zero with the reason on failure or
// after 20 s.
//
// For the window's own tests, OSTREL_SMOKE_SCRIPT=FILE (read only in smoke-test
// mode, never reachable from the page) runs FILE as the body of an async
// function in the page once it has loaded and prints "smoke script result: "
// and its JSON result; OSTREL_SMOKE_HOLD=1 then keeps the window open until the
// process is ended from outside; OSTREL_SMOKE_MOCK_CAMERA=1 gives the web view
// WebKit's simulated camera, for machines without one. In that mode the page
// also has `window.__OSTREL_SMOKE__.emit(text)`, printed as "smoke line: TEXT"
// and flushed at once, for harnesses that follow the page live.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

class SmokeTest {
 public:
  using Finish = std::function<void(int exit_code)>;

  /// Watches `view` from now on; `finish` ends the event loop with an exit code.
  SmokeTest(WebKitWebView* view, Finish finish);
  ~SmokeTest();
  SmokeTest(const SmokeTest&) = delete;
  SmokeTest& operator=(const SmokeTest&) = delete;

  /// Injected at document start before the host's own script: records when
  /// the first script of the page ran.
  static const char* timing_script();

  /// OSTREL_SMOKE_MOCK_CAMERA=1 (only consulted in smoke-test mode).
  static bool wants_mock_camera();

 private:
  static gboolean on_line(WebKitUserContentManager* content, JSCValue* message,
                          WebKitScriptMessageReply* reply, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                                 gpointer self);
  static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean on_timeout(gpointer self);
  static void on_host_checked(GObject* view, GAsyncResult* result, gpointer self);
  static void on_script_done(GObject* view, GAsyncResult* result, gpointer self);

  void report_timings(double first_script_epoch_ms);
  void run_script();
  void pass();
  void fail(const std::string& reason);

  WebKitWebView* view_;  // not owned: the window outlives the smoke test
  Finish finish_;
  double load_finished_ms_ = 0;
  bool done_ = false;
  guint timeout_id_ = 0;
  guint time_limit_seconds_ = 0;
  GObjectPtr<GCancellable> cancellable_;
  SignalConnection load_changed_;
  SignalConnection load_failed_;
  SignalConnection terminated_;
  SignalConnection line_received_;
};

}  // namespace ostrel::gtk
