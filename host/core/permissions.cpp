/*
 * Holds two fixed allow-lists, the main grant and the notification grant, and decides whether a
 * command name may run. contains does an exact, case-sensitive linear search, so any difference in
 * spelling refuses a "plugin:" command.
 */
#include "core/permissions.h"

#include <algorithm>
#include <array>

namespace ostrel {
namespace {

// Returned only by granted_permission_sets; command_allowed does not read it.
constexpr std::array<std::string_view, 5> kPermissionSets = {
    "core:path:default", "shell:default", "fs:default", "fs:allow-read", "fs:allow-exists",
};

constexpr std::array<std::string_view, 17> kGrantedCommands = {
    "plugin:path|resolve_directory",
    "plugin:path|join",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:fs|exists",
    "plugin:fs|mkdir",
    "plugin:fs|read",
    "plugin:fs|read_dir",
    "plugin:fs|read_file",
    "plugin:fs|read_text_file",
    "plugin:fs|read_text_file_lines",
    "plugin:fs|read_text_file_lines_next",
    "plugin:shell|open",
};

constexpr std::array<std::string_view, 1> kNotificationPermissionSets = {"notification:default"};

constexpr std::array<std::string_view, 3> kNotificationCommands = {
    "plugin:notification|is_permission_granted",
    "plugin:notification|request_permission",
    "plugin:notification|notify",
};

bool contains(std::span<const std::string_view> list, std::string_view command) {
  return std::find(list.begin(), list.end(), command) != list.end();
}

}  // namespace

std::span<const std::string_view> notification_permission_sets() { return kNotificationPermissionSets; }

std::span<const std::string_view> notification_commands() { return kNotificationCommands; }

std::span<const std::string_view> granted_permission_sets() { return kPermissionSets; }

std::span<const std::string_view> granted_commands() { return kGrantedCommands; }

// Example: "plugin:fs|write" is in neither list and is refused. "plugin:notification|notify"
// passes only when notifications_granted is true. A name without the "plugin:" prefix passes with
// no lookup.
bool command_allowed(std::string_view command, bool notifications_granted) {
  if (!command.starts_with("plugin:")) return true;
  if (contains(kGrantedCommands, command)) return true;
  return notifications_granted && contains(kNotificationCommands, command);
}

std::string refusal_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace ostrel
