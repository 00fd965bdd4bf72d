#pragma once
// The page's downloads (CSV, PDF, ZIP backups) saved into the user's Downloads
// folder under the suggested name, never over an existing file.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <vector>

#include "core/host_core.h"
#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

/// The XDG Downloads folder (XDG_CONFIG_HOME/user-dirs.dirs, as set by
/// xdg-user-dirs; tests point it at a temporary folder that way), or
/// ~/Downloads when none is configured.
std::filesystem::path downloads_folder();

class Downloads {
 public:
  Downloads(HostCore& core, WebKitWebContext* context);
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

 private:
  struct Active {
    std::filesystem::path destination;
    std::vector<SignalConnection> connections;
  };

  static void on_started(WebKitWebContext* context, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer self);
  static void on_failed(WebKitDownload* download, GError* error, gpointer self);
  static void on_finished(WebKitDownload* download, gpointer self);

  HostCore& core_;
  std::map<WebKitDownload*, Active> active_;
  SignalConnection started_connection_;
};

}  // namespace ostrel::gtk
