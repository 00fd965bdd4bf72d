#pragma once
// "plugin:path|…": the application's folders by number and lexical path work
// on "/"-separated paths.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatcher.h"
#include "core/host_core.h"

namespace ostrel {

/// Folder numbers of resolve_directory that the host knows.
enum class BaseDirectory : std::int64_t {
  kAppConfig = 13,
  kAppData = 14,
  kAppLocalData = 15,
  kAppLog = 17,
};

/// The folder for `number`, or nullopt for a folder the host does not offer.
std::optional<std::filesystem::path> base_directory(const AppPaths& paths, std::int64_t number);

std::string join_paths(const std::vector<std::string>& parts);
/// Removes "." and empty parts, resolves ".." lexically; "." for an empty result.
std::string normalize_path(std::string_view path);
/// Like `cd` through each part in turn from the working folder.
std::string resolve_paths(const std::vector<std::string>& parts);
std::optional<std::string> path_basename(std::string_view path);
std::optional<std::string> path_dirname(std::string_view path);
std::optional<std::string> path_extname(std::string_view path);

/// Registers the eight path commands.
void register_path_service(Dispatcher& dispatcher, const AppPaths& paths);

}  // namespace ostrel
