#pragma once
// What the web view may do: navigations stay inside the app (outside links go
// to the system's handler), and the camera is offered to the app's own pages only.

#include <webkit2/webkit2.h>

#include "core/host_core.h"
#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

class WebPolicy {
 public:
  WebPolicy(HostCore& core, WebKitWebView* view);
  WebPolicy(const WebPolicy&) = delete;
  WebPolicy& operator=(const WebPolicy&) = delete;

 private:
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);

  void open_externally(const char* uri);

  HostCore& core_;
  SignalConnection policy_connection_;
  SignalConnection permission_connection_;
};

/// Applies the window's settings: camera and media on, developer tools off.
void apply_web_settings(WebKitSettings* settings);

}  // namespace ostrel::gtk
