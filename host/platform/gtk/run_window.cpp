// run_window on GTK 3 / WebKitGTK 4.1.
#include <gtk/gtk.h>

#include <iostream>
#include <memory>
#include <string>

#include "platform/gtk/desktop_notifier.h"
#include "platform/gtk/main_window.h"
#include "platform/window.h"

namespace ostrel {

int run_window(HostCore& core, const WindowOptions& options, int argc, char** argv) {
  g_set_prgname("ostrel");  // matches the desktop entry, so the icon and name show
  g_set_application_name("Ostrel");
  if (!gtk_init_check(&argc, &argv)) {
    const std::string reason =
        "cannot open the display (no DISPLAY or WAYLAND_DISPLAY?); use --serve without one";
    core.log("error", "window", reason);
    std::cerr << "ostrel: " << reason << std::endl;
    return 1;
  }
  // Desktop notifications for the cooling alarm; shared with the core, which keeps the handler.
  core.enable_notifications(
      [notifier = std::make_shared<gtk::DesktopNotifier>()](
          const std::string& title, const std::string& body) { notifier->show(title, body); });
  try {
    gtk::MainWindow window(core, options);
    return window.run();
  } catch (const std::exception& error) {
    core.log("error", "window", error.what());
    std::cerr << "ostrel: " << error.what() << std::endl;
    return 1;
  }
}

}  // namespace ostrel
