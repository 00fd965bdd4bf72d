/*
 * Shows the page's alert(), confirm() and leave-page confirmation as GTK message boxes that are
 * modal to the app window. on_script_dialog builds a box for the dialog's type, places a
 * referenced WebKit dialog in a PendingDialog owned by the box, and returns straight away. The
 * page's script stays blocked until on_response passes the answer back, closes WebKit's dialog and
 * destroys the box. Any type without a native box, such as prompt(), falls back to WebKit's own
 * dialog.
 */
#include "platform/gtk/script_dialogs.h"

#include <memory>

namespace ostrel::gtk {
namespace {

constexpr const char* kTitle = "Ostrel";
constexpr const char* kLeavePageQuestion =
    "Des modifications ne sont pas enregistrées. Voulez-vous vraiment quitter Ostrel ?";

// WebKitScriptDialog is released with webkit_script_dialog_unref, not g_object_unref, so
// GObjectPtr cannot hold it.
struct ScriptDialogUnref {
  void operator()(WebKitScriptDialog* dialog) const noexcept { webkit_script_dialog_unref(dialog); }
};
using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

// The page's dialog stays open (and its script waits) until the native box is answered.
struct PendingDialog {
  ScriptDialogPtr page_dialog;
};

// The box starts with no buttons; each caller adds the ones its dialog type needs.
GtkWidget* message_box(GtkWindow* parent, GtkMessageType type, const char* text) {
  constexpr auto kFlags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  // "%s": the page's text is shown as it is, never read as a format.
  return gtk_message_dialog_new(parent, kFlags, type, GTK_BUTTONS_NONE, "%s", text);
}

GtkWidget* native_dialog_for(GtkWindow* parent, WebKitScriptDialogType type, const char* message) {
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: {
      GtkWidget* box = message_box(parent, GTK_MESSAGE_INFO, message);
      gtk_dialog_add_button(GTK_DIALOG(box), "_OK", GTK_RESPONSE_OK);
      gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
      return box;
    }
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
      GtkWidget* box = message_box(parent, GTK_MESSAGE_QUESTION, message);
      // OK is the only response that confirms.
      gtk_dialog_add_buttons(GTK_DIALOG(box), "_Annuler", GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK,
                             nullptr);
      gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);  // as in browsers
      return box;
    }
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: {
      GtkWidget* box = message_box(parent, GTK_MESSAGE_QUESTION, kLeavePageQuestion);
      // "_Quitter" carries GTK_RESPONSE_OK, so choosing it confirms leaving and lets the page
      // close.
      gtk_dialog_add_buttons(GTK_DIALOG(box), "_Rester", GTK_RESPONSE_CANCEL, "_Quitter", GTK_RESPONSE_OK,
                             nullptr);
      gtk_dialog_set_default_response(GTK_DIALOG(box),
                                      GTK_RESPONSE_CANCEL);  // nothing is lost by a stray Enter
      return box;
    }
    default:
      return nullptr;
  }
}

// Alerts have no answer to set. For the other types, Escape or closing the box gives a response
// other than OK, which counts as refusing. Destroying the box runs the destroy notify set in
// on_script_dialog, which deletes `pending` and releases WebKit's dialog, so neither may be
// touched after the destroy.
void on_response(GtkDialog* box, gint response, gpointer data) {
  auto& pending = *static_cast<PendingDialog*>(data);
  WebKitScriptDialog* page_dialog = pending.page_dialog.get();
  if (webkit_script_dialog_get_dialog_type(page_dialog) != WEBKIT_SCRIPT_DIALOG_ALERT) {
    webkit_script_dialog_confirm_set_confirmed(page_dialog, response == GTK_RESPONSE_OK);
  }
  webkit_script_dialog_close(page_dialog);
  gtk_widget_destroy(GTK_WIDGET(box));  // frees `pending` with the box
}

}  // namespace

ScriptDialogs::ScriptDialogs(WebKitWebView* view, GtkWindow* parent)
    : parent_(parent),
      connection_(view, "script-dialog", G_CALLBACK(&ScriptDialogs::on_script_dialog), this) {}

gboolean ScriptDialogs::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  auto& dialogs = *static_cast<ScriptDialogs*>(self);
  GtkWidget* box = native_dialog_for(dialogs.parent_, webkit_script_dialog_get_dialog_type(dialog),
                                     webkit_script_dialog_get_message(dialog));
  if (box == nullptr) return FALSE;  // prompt(): WebKit's own dialog
  gtk_window_set_title(GTK_WINDOW(box), kTitle);
  // The extra reference keeps WebKit's dialog alive after this handler returns, until the box's
  // response.
  auto pending =
      std::make_unique<PendingDialog>(PendingDialog{ScriptDialogPtr(webkit_script_dialog_ref(dialog))});
  // The raw pointer is kept for the response handler, while ownership passes to the box's data.
  PendingDialog* raw = pending.get();
  g_object_set_data_full(G_OBJECT(box), "ostrel-pending-dialog", pending.release(),
                         [](gpointer data) { delete static_cast<PendingDialog*>(data); });
  g_signal_connect(box, "response", G_CALLBACK(on_response), raw);
  gtk_widget_show_all(box);
  // TRUE tells WebKit the dialog is handled, so it shows none of its own.
  return TRUE;
}

}  // namespace ostrel::gtk
