#pragma once
// The permission set of the window "main" and of the pages the host serves.
// Only "plugin:" commands are checked; the host's own commands are open.

#include <span>
#include <string>
#include <string_view>

namespace ostrel {

inline constexpr std::string_view kCapability = "main-capability";

/// A capability of its own, granted only by a transport that can show desktop
/// notifications (the window; not serve mode, where the browser has its own).
inline constexpr std::string_view kNotificationCapability = "notification-capability";

/// The permission sets the capability grants.
std::span<const std::string_view> granted_permission_sets();

/// The service commands those sets open to the page.
std::span<const std::string_view> granted_commands();

/// The permission set and commands of the notification capability.
std::span<const std::string_view> notification_permission_sets();
std::span<const std::string_view> notification_commands();

/// True for a command the page may call: a granted "plugin:" command (the
/// notification commands only while that capability is granted) or any
/// command outside the "plugin:" namespace.
bool command_allowed(std::string_view command, bool notifications_granted = false);

/// "Command <name> not allowed by ACL"
std::string refusal_text(std::string_view command);

}  // namespace ostrel
