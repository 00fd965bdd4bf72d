/*
 * Runs the smoke-test mode. It watches the view for load finish, load failure, end of the web
 * process and a time limit, and pass and fail report through finish_ at most once. After the first
 * finished load it evaluates kHostCheck; on success it prints timings, then either runs the file
 * named by OSTREL_SMOKE_SCRIPT and prints its result, or passes. Lines the page sends through the
 * ostrelSmoke handler are printed as they arrive. One cancellable shared by the async calls lets
 * their callbacks tell that the SmokeTest has been destroyed.
 */
#include "platform/gtk/smoke_test.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/gtk/app_uri.h"
#include "platform/gtk/process_clock.h"

namespace ostrel::gtk {
namespace {

// The limit covers the whole run, page load and script together.
constexpr guint kDefaultTimeLimitSeconds = 20;
constexpr guint kMaxTimeLimitSeconds = 300;

// OSTREL_SMOKE_TIME_LIMIT (seconds, smoke-test mode only) gives long scripted
// flows more time on a loaded machine; anything unreadable keeps the default.
guint time_limit_seconds() {
  const char* text = std::getenv("OSTREL_SMOKE_TIME_LIMIT");
  if (text == nullptr || *text == '\0') return kDefaultTimeLimitSeconds;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // Examples: "45" gives 45; "45s" leaves end on 's' and gives 20; "0" and "600" give 20. "-5"
  // wraps to a huge unsigned value under strtoul and also gives 20.
  if (*end != '\0' || value == 0 || value > kMaxTimeLimitSeconds) return kDefaultTimeLimitSeconds;
  return static_cast<guint>(value);
}

// Besides the timing, the smoke-test channel: `__OSTREL_SMOKE__.emit(text)`
// has the host print "smoke line: TEXT" at once, so a harness outside the
// process sees each line as the page sends it. The promise resolves once the
// line is written.
constexpr const char* kTimingScript = R"JS(
window.__ostrelFirstScriptAt = performance.timeOrigin + performance.now();
window.__OSTREL_SMOKE__ = {
  emit: (line) => window.webkit.messageHandlers.ostrelSmoke.postMessage(String(line)),
};)JS";
// Must match the handler name used by kTimingScript and the signal detail connected in the
// constructor.
constexpr const char* kLineHandler = "ostrelSmoke";

// firstScript is null when the timing script never ran in the page.
constexpr const char* kHostCheck = R"JS(({
  host: typeof window.__OSTREL_HOST__?.invoke === "function",
  firstScript: typeof window.__ostrelFirstScriptAt === "number" ? window.__ostrelFirstScriptAt : null,
}))JS";

// Returns nullopt only when the file cannot be opened. Binary mode keeps the bytes unchanged.
std::optional<std::string> read_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A cancelled call means the destructor has run.
bool cancelled(const GError* error) {
  return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// One output line per message: control characters (line breaks included)
// become spaces, so a page cannot forge a second line.
std::string one_line(std::string text) {
  // Example: "a\nb" prints as "a b". Bytes from 0x80 up are kept, so UTF-8 text passes through.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

// undefined has no JSON form, and a failed conversion also falls back to "null".
std::string json_of(JSCValue* value) {
  if (value == nullptr || jsc_value_is_undefined(value)) return "null";
  const GCharPtr text(jsc_value_to_json(value, 0));
  return text ? text.get() : "null";
}

}  // namespace

SmokeTest::SmokeTest(WebKitWebView* view, Finish finish)
    : view_(view),
      finish_(std::move(finish)),
      cancellable_(adopt(g_cancellable_new())),
      load_changed_(view, "load-changed", G_CALLBACK(&SmokeTest::on_load_changed), this),
      load_failed_(view, "load-failed", G_CALLBACK(&SmokeTest::on_load_failed), this),
      terminated_(view, "web-process-terminated", G_CALLBACK(&SmokeTest::on_terminated), this) {
  // The reply variant lets the page's emit promise settle only after the line has been printed.
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  line_received_ = SignalConnection(content, "script-message-with-reply-received::ostrelSmoke",
                                    G_CALLBACK(&SmokeTest::on_line), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kLineHandler, nullptr);
  time_limit_seconds_ = time_limit_seconds();
  // The timer starts at construction, before the page has begun loading.
  timeout_id_ = g_timeout_add_seconds(time_limit_seconds_, &SmokeTest::on_timeout, this);
}

// Cancelling makes pending JavaScript callbacks end with G_IO_ERROR_CANCELLED, so they return
// before using self. timeout_id_ is 0 once the timer has fired or been removed, which prevents a
// second g_source_remove.
SmokeTest::~SmokeTest() {
  line_received_.disconnect();
  webkit_user_content_manager_unregister_script_message_handler(
      webkit_web_view_get_user_content_manager(view_), kLineHandler);
  g_cancellable_cancel(cancellable_.get());
  if (timeout_id_ != 0) g_source_remove(timeout_id_);
}

const char* SmokeTest::timing_script() { return kTimingScript; }

// Only the exact value "1" turns it on.
bool SmokeTest::wants_mock_camera() {
  const char* mock = std::getenv("OSTREL_SMOKE_MOCK_CAMERA");
  return mock != nullptr && std::strcmp(mock, "1") == 0;
}

gboolean SmokeTest::on_line(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self) {
  auto& smoke = *static_cast<SmokeTest*>(self);
  const char* page_uri = webkit_web_view_get_uri(smoke.view_);
  // The reply error rejects the page's promise.
  if (page_uri == nullptr || !is_app_uri(page_uri) || !jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "refused");
    return TRUE;
  }
  const GCharPtr text(jsc_value_to_string(message));
  std::cout << "smoke line: " << one_line(text ? text.get() : "") << std::endl;
  // Resolving with null settles the page's promise once the line is out.
  const auto answer = adopt(jsc_value_new_null(jsc_value_get_context(message)));
  webkit_script_message_reply_return_value(reply, answer.get());
  return TRUE;
}

void SmokeTest::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto& smoke = *static_cast<SmokeTest*>(self);
  // Only the first finished load counts: load_finished_ms_ is positive from then on, and later
  // loads are ignored.
  if (event != WEBKIT_LOAD_FINISHED || smoke.done_ || smoke.load_finished_ms_ > 0) return;
  smoke.load_finished_ms_ = ms_since_process_start();
  webkit_web_view_evaluate_javascript(view, kHostCheck, -1, nullptr, nullptr, smoke.cancellable_.get(),
                                      &SmokeTest::on_host_checked, self);
}

gboolean SmokeTest::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                   gpointer self) {
  static_cast<SmokeTest*>(self)->fail(std::string("the page did not load (") + (uri ? uri : "") +
                                      "): " + (error ? error->message : "unknown error"));
  // FALSE leaves the failure to any other handlers and to WebKit's default handling.
  return FALSE;
}

void SmokeTest::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  static_cast<SmokeTest*>(self)->fail(
      reason == WEBKIT_WEB_PROCESS_CRASHED ? "the web process crashed" : "the web process was terminated");
}

gboolean SmokeTest::on_timeout(gpointer self) {
  auto& smoke = *static_cast<SmokeTest*>(self);
  // The source ends by returning G_SOURCE_REMOVE, so the id is cleared to keep the destructor from
  // removing it again.
  smoke.timeout_id_ = 0;
  const std::string limit = std::to_string(smoke.time_limit_seconds_) + " s";
  smoke.fail(smoke.load_finished_ms_ > 0 ? "no answer from the page within " + limit
                                         : "the page did not finish loading within " + limit);
  return G_SOURCE_REMOVE;
}

void SmokeTest::on_host_checked(GObject* view, GAsyncResult* result, gpointer self) {
  GError* raw_error = nullptr;
  const auto value =
      adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  const GErrorPtr error(raw_error);
  if (cancelled(error.get())) return;  // `self` may be gone
  auto& smoke = *static_cast<SmokeTest*>(self);
  if (error) return smoke.fail(std::string("checking the page failed: ") + error->message);
  // Exceptions are off, so bad JSON yields a discarded value, which is not an object and leads to
  // a failure.
  const auto check = nlohmann::json::parse(json_of(value.get()), nullptr, false);
  if (!check.is_object() || check.value("host", false) != true) {
    return smoke.fail("window.__OSTREL_HOST__.invoke is not a function in the page");
  }
  // -1 marks an unknown first-script time for report_timings.
  smoke.report_timings(check["firstScript"].is_number() ? check["firstScript"].get<double>() : -1);
  if (const char* script = std::getenv("OSTREL_SMOKE_SCRIPT"); script != nullptr && *script != '\0') {
    smoke.run_script();
  } else {
    smoke.pass();
  }
}

// Both times are wall-clock epoch milliseconds. Example: a first script run 350 ms after the
// process start prints "350.0 ms".
void SmokeTest::report_timings(double first_script_epoch_ms) {
  std::cout << std::fixed << std::setprecision(1) << "ostrel smoke test ok: first page script ";
  if (first_script_epoch_ms >= 0) {
    std::cout << first_script_epoch_ms - process_start_epoch_ms() << " ms";
  } else {
    std::cout << "unknown";
  }
  std::cout << ", load finished " << load_finished_ms_ << " ms after process start" << std::endl;
}

// The file's text becomes the body of an async JavaScript function. The path is passed as its
// source URI, so it appears in script errors.
void SmokeTest::run_script() {
  const char* path = std::getenv("OSTREL_SMOKE_SCRIPT");
  const auto body = read_file(path);
  if (!body) return fail(std::string("cannot read the script ") + path);
  webkit_web_view_call_async_javascript_function(view_, body->c_str(), static_cast<gssize>(body->size()),
                                                 nullptr, nullptr, path, cancellable_.get(),
                                                 &SmokeTest::on_script_done, this);
}

void SmokeTest::on_script_done(GObject* view, GAsyncResult* result, gpointer self) {
  GError* raw_error = nullptr;
  const auto value =
      adopt(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  const GErrorPtr error(raw_error);
  if (cancelled(error.get())) return;  // `self` may be gone
  auto& smoke = *static_cast<SmokeTest*>(self);
  if (error) return smoke.fail(std::string("the script failed: ") + error->message);
  std::cout << "smoke script result: " << json_of(value.get()) << std::endl;
  const char* hold = std::getenv("OSTREL_SMOKE_HOLD");
  // With the timer removed and done_ still false, nothing ends the run from here on.
  if (hold != nullptr && std::strcmp(hold, "1") == 0) {
    // Kept open for the caller, who ends the process itself.
    if (smoke.timeout_id_ != 0) g_source_remove(std::exchange(smoke.timeout_id_, 0));
    return;
  }
  smoke.pass();
}

// The first outcome wins; for example, a timeout after a failure is ignored.
void SmokeTest::pass() {
  if (done_) return;
  done_ = true;
  finish_(0);
}

// Failure details go to stderr, and the run ends with exit code 1.
void SmokeTest::fail(const std::string& reason) {
  if (done_) return;
  done_ = true;
  std::cerr << "ostrel: smoke test failed: " << reason << std::endl;
  finish_(1);
}

}  // namespace ostrel::gtk
