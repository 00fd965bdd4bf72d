/*
 * Connects a web view's navigation and permission signals to the app's rules, for as long as the
 * WebPolicy lives. Each navigation is classified from its address and whether a user gesture led
 * to it. Allowed ones proceed in the same view, outside ones are handed to the host core's shell
 * opener, and every other one is ignored. Camera and device-listing requests are granted only
 * while the view shows an app address. apply_web_settings sets the view's media and developer
 * options.
 */
#include "platform/gtk/web_policy.h"

#include <string>

#include "platform/gtk/app_uri.h"

namespace ostrel::gtk {

WebPolicy::WebPolicy(HostCore& core, WebKitWebView* view)
    : core_(core),
      policy_connection_(view, "decide-policy", G_CALLBACK(&WebPolicy::on_decide_policy), this),
      permission_connection_(view, "permission-request", G_CALLBACK(&WebPolicy::on_permission_request),
                             this) {}

gboolean WebPolicy::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  // Response decisions (what to do with a received resource) are left to WebKit, so files still
  // display or download.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // WebKit shows or downloads as usual
  auto& policy = *static_cast<WebPolicy*>(self);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request without an address is classified and logged as an empty text.
  if (uri == nullptr) uri = "";
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  // The gesture flag decides, for example, that a scripted jump to an outside https address is
  // refused while a clicked one opens externally.
  switch (classify_navigation(uri, webkit_navigation_action_is_user_gesture(action) != FALSE)) {
    case NavigationVerdict::allow:
      if (!new_window) {
        webkit_policy_decision_use(decision);
        return TRUE;
      }
      // The app has one window: a second one is not opened.
      policy.core_.log("debug", "window", std::string("new window not opened: ") + uri);
      break;
    case NavigationVerdict::open_externally:
      policy.open_externally(uri);
      break;
    case NavigationVerdict::refuse:
      policy.core_.log("warn", "window", std::string("navigation refused: ") + uri);
      break;
  }
  // Reached by new-window requests, outside addresses and refusals: the view itself never loads
  // any of them, even when the system opens the address.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void WebPolicy::open_externally(const char* uri) {
  // Same path as the page's own link script, so the opener's address check applies.
  const BridgeReply reply = core_.invoke("plugin:shell|open", {{"path", uri}});
  if (!reply.ok) core_.log("warn", "window", std::string("link not opened: ") + uri + ": " + reply.error);
}

gboolean WebPolicy::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                          gpointer self) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) &&
      !WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    // FALSE lets other handlers and then WebKit decide.
    return FALSE;  // WebKit's default: denied
  }
  const char* page = webkit_web_view_get_uri(view);
  // The check uses the address the view shows now, not where the request came from.
  if (page != nullptr && is_app_uri(page)) {
    webkit_permission_request_allow(request);
  } else {
    static_cast<WebPolicy*>(self)->core_.log(
        "warn", "window", std::string("camera refused to ") + (page ? page : "an unknown page"));
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

void apply_web_settings(WebKitSettings* settings) {
  g_object_set(settings, "enable-media-stream", TRUE, "enable-mediasource", TRUE, "enable-media", TRUE,
               // The cooling alarm must sound without a click.
               "media-playback-requires-user-gesture", FALSE, "enable-developer-extras", FALSE, nullptr);
}

}  // namespace ostrel::gtk
