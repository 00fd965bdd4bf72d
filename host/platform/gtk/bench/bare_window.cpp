// The reference for bench/window_startup.sh: a bare WebKitGTK window loading a
// one-line page from a private scheme, timed like `ostrel --smoke-test`.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/process_clock.h"

namespace {

using ostrel::gtk::adopt;

// The one page every request on the bare scheme receives, whatever its path.
constexpr const char* kPage = "<!doctype html><title>bare</title><p>bare</p>";
// Injected into the top frame at document start, it stores the epoch milliseconds of the first
// script run, which on_checked compares with process start.
constexpr const char* kTimingScript = "window.__firstScriptAt = performance.timeOrigin + performance.now();";

double load_finished_ms = 0;
// Stays 1 unless on_checked gets a numeric timing, so a timeout or a failed check exits with
// failure.
int exit_code = 1;

void serve(WebKitURISchemeRequest* request, gpointer) {
  const auto stream =
      adopt(g_memory_input_stream_new_from_data(kPage, static_cast<gssize>(std::strlen(kPage)), nullptr));
  // kPage is static, so the stream gets no free function and the length is that of the literal.
  webkit_uri_scheme_request_finish(request, stream.get(), static_cast<gint64>(std::strlen(kPage)),
                                   "text/html");
}

void on_checked(GObject* view, GAsyncResult* result, gpointer) {
  GError* raw_error = nullptr;
  const auto value =
      adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  const ostrel::gtk::GErrorPtr error(raw_error);
  if (value && jsc_value_is_number(value.get())) {
    std::printf("bare window ok: first page script %.1f ms, load finished %.1f ms after process start\n",
                jsc_value_to_double(value.get()) - ostrel::gtk::process_start_epoch_ms(), load_finished_ms);
    exit_code = 0;
  } else {
    std::fprintf(stderr, "bare window: no timing (%s)\n", error ? error->message : "not a number");
  }
  gtk_main_quit();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // Only the final load event counts; earlier events such as started or committed are ignored.
  if (event != WEBKIT_LOAD_FINISHED) return;
  load_finished_ms = ostrel::gtk::ms_since_process_start();
  webkit_web_view_evaluate_javascript(view, "window.__firstScriptAt", -1, nullptr, nullptr, nullptr,
                                      on_checked, nullptr);
}

gboolean on_timeout(gpointer) {
  std::fprintf(stderr, "bare window: no load within 20 s\n");
  gtk_main_quit();
  // Fires once; quitting here leaves exit_code at 1.
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  // gtk_init_check rather than gtk_init, so a missing display returns 1 instead of aborting.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "bare window: no display\n");
    return 1;
  }
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Registered secure and CORS-enabled just as register_app_scheme does, so both windows load
  // under the same scheme settings.
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

  const auto content = adopt(webkit_user_content_manager_new());
  WebKitUserScript* script =
      webkit_user_script_new(kTimingScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  // The manager keeps its own reference after add_script, so this drops only the local one.
  webkit_user_script_unref(script);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content.get());
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_timeout_add_seconds(20, on_timeout, nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
  gtk_main();
  return exit_code;
}
