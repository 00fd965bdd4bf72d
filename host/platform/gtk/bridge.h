#pragma once
// The command bridge inside the web view: window.webkit.messageHandlers.ostrel
// carries one call as a JSON text and answers with the result as a JSON text,
// or rejects with the error text.

#include <webkit2/webkit2.h>

#include <string>

#include "core/host_core.h"
#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

class Bridge {
 public:
  /// Registers the "ostrel" message handler on `manager`; calls from `view`
  /// are dispatched through `core` while the view shows the app's own page.
  Bridge(HostCore& core, WebKitUserContentManager* manager, WebKitWebView* view);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  /// The JS function expression `(command, args) => Promise` the start-up
  /// script wraps into window.__OSTREL_HOST__.invoke.
  static std::string transport_js();

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);

  HostCore& core_;
  GObjectPtr<WebKitUserContentManager> manager_;
  WebKitWebView* view_;  // not owned: the window holds the view and outlives the bridge
  SignalConnection message_connection_;
};

}  // namespace ostrel::gtk
