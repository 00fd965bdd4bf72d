#pragma once
// The page's alert(), confirm() and leave-page confirmation as native GTK
// message boxes, modal to the window.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

class ScriptDialogs {
 public:
  ScriptDialogs(WebKitWebView* view, GtkWindow* parent);
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;

 private:
  static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);

  GtkWindow* parent_;  // not owned: the window outlives its dialogs' owner
  SignalConnection connection_;
};

}  // namespace ostrel::gtk
