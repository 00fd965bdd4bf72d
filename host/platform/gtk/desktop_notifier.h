#pragma once
// Desktop notifications through GLib (GNotification), so the cooling alarm
// reaches a cook whose window is hidden.

#include <gio/gio.h>

#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {

class DesktopNotifier {
 public:
  /// Shows one notification titled `title`; throws std::runtime_error when the
  /// application cannot register with the desktop session.
  void show(const std::string& title, const std::string& body);

 private:
  // Registered on first use, so start-up pays nothing for it.
  GApplication* application();

  GObjectPtr<GApplication> application_;
};

}  // namespace ostrel::gtk
