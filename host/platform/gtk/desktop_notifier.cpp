#include "platform/gtk/desktop_notifier.h"

#include <stdexcept>

namespace ostrel::gtk {

GApplication* DesktopNotifier::application() {
  if (application_) return application_.get();
  // Non-unique: a second Ostrel window never hands its work to the first.
  auto app = adopt(g_application_new("com.ostrel", G_APPLICATION_NON_UNIQUE));
  GError* raw_error = nullptr;
  if (!g_application_register(app.get(), nullptr, &raw_error)) {
    const GErrorPtr error(raw_error);
    throw std::runtime_error(std::string("notification service unavailable: ") +
                             (error ? error->message : "unknown error"));
  }
  application_ = std::move(app);
  return application_.get();
}

void DesktopNotifier::show(const std::string& title, const std::string& body) {
  GApplication* app = application();
  const auto notification = adopt(g_notification_new(title.c_str()));
  if (!body.empty()) g_notification_set_body(notification.get(), body.c_str());
  g_notification_set_priority(notification.get(), G_NOTIFICATION_PRIORITY_URGENT);
  // One id: a newer alarm replaces the one still on screen instead of piling up.
  g_application_send_notification(app, "ostrel-alert", notification.get());
}

}  // namespace ostrel::gtk
