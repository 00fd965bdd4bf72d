/*
 * Works out the folders the host keeps its data, configuration, logs and web-view profile and
 * cache in. Given an override folder, all of them sit in that one folder, with the logs and
 * web-view folders as fixed sub-folders. Otherwise each base comes from its XDG variable, or from
 * a fixed folder under the home directory, with the app identifier appended.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "core/host_core.h"

namespace ostrel {
namespace fs = std::filesystem;

namespace {

constexpr const char* kIdentifier = "com.ostrel";

fs::path home_dir() {
  // HOME counts only when it is set and non-empty; otherwise the password database entry for the
  // real user id supplies the home folder.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  throw std::runtime_error("cannot find the home folder (HOME is not set)");
}

// An XDG variable counts only when it holds an absolute path.
fs::path xdg_dir(const char* variable, const char* home_relative_default) {
  // A relative value is ignored like an unset one: XDG_DATA_HOME="data" gives $HOME/.local/share.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  return home_dir() / home_relative_default;
}

}  // namespace

AppPaths AppPaths::resolve(const std::optional<fs::path>& data_dir_override) {
  AppPaths paths;
  if (data_dir_override) {
    fs::path dir = fs::absolute(*data_dir_override).lexically_normal();
    // lexically_normal keeps a trailing slash as an empty file name, so "/tmp/d/" becomes
    // "/tmp/d"; the root "/" has no relative part and is left as it is.
    if (dir.has_relative_path() && !dir.has_filename()) dir = dir.parent_path();  // "DIR/" is DIR
    paths.data_dir = dir;
    // With an override the configuration shares the data folder instead of having its own.
    paths.config_dir = dir;
    paths.log_dir = dir / "logs";
    paths.webview_data_dir = dir / "webview";
    paths.webview_cache_dir = dir / "webview-cache";
    return paths;
  }
  paths.data_dir = xdg_dir("XDG_DATA_HOME", ".local/share") / kIdentifier;
  paths.config_dir = xdg_dir("XDG_CONFIG_HOME", ".config") / kIdentifier;
  paths.log_dir = paths.data_dir / "logs";
  paths.webview_data_dir = paths.data_dir / "webview";
  // The web-view cache goes under the cache base, apart from the data folder, unlike the override
  // layout.
  paths.webview_cache_dir = xdg_dir("XDG_CACHE_HOME", ".cache") / kIdentifier / "webview";
  return paths;
}

}  // namespace ostrel
