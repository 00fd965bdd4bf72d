/*
 * Implements the "plugin:path|" commands as string work on "/"-separated paths, apart from
 * resolve_paths, which starts at the working folder, and resolve_directory, which maps a folder
 * number to an AppPaths folder. Join and resolve results pass through normalize_path, so "." and
 * inner ".." parts never reach the page; only a relative path can keep leading ".." parts. The
 * basename, dirname and extname helpers return nullopt where there is no answer, and
 * register_path_service turns that into a CommandError.
 */
#include "core/path_service.h"

#include "core/command_args.h"

namespace ostrel {
namespace {

// Splits on "/" and drops empty parts, so "/a//b/" gives {"a", "b"}. A missing slash is clamped to
// path.size(), which moves start past the end and ends the loop.
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The last component, ignoring trailing slashes; empty for "/" and "".
std::string_view last_component(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Numbers outside the switch, such as 16, fall through to nullopt. kAppData and kAppLocalData
// share the data folder.
std::optional<std::filesystem::path> base_directory(const AppPaths& paths, std::int64_t number) {
  switch (static_cast<BaseDirectory>(number)) {
    case BaseDirectory::kAppConfig:
      return paths.config_dir;
    case BaseDirectory::kAppData:
    case BaseDirectory::kAppLocalData:
      return paths.data_dir;
    case BaseDirectory::kAppLog:
      return paths.log_dir;
  }
  return std::nullopt;
}

// Example: "a/./b/../c" keeps a and b, pops b for "..", then keeps c, giving "a/c". "/../x" gives
// "/x" because ".." at the root of an absolute path is dropped. "../.." keeps both parts because a
// kept ".." is never popped.
std::string normalize_path(std::string_view path) {
  const bool absolute = path.starts_with('/');
  std::vector<std::string_view> kept;
  for (const std::string_view part : split(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(part);  // a relative path may climb above its start
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '/';
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

// Puts a single "/" between parts and, unlike resolve_paths, does not restart at an absolute part:
// {"a", "/b"} gives "a//b", which normalizes to "a/b". With no non-empty parts the result is ".".
std::string join_paths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty() && !joined.ends_with('/')) joined += '/';
    joined += part;
  }
  return normalize_path(joined);
}

// Example: {"x", "/etc", "../y"} starts at the working folder and appends x, restarts at /etc,
// then appends ../y; normalizing gives "/y".
std::string resolve_paths(const std::vector<std::string>& parts) {
  std::string path = std::filesystem::current_path().string();
  for (const std::string& part : parts) {
    if (part.starts_with('/')) {
      path = part;
    } else if (!part.empty()) {
      path += "/" + part;
    }
  }
  return normalize_path(path);
}

std::optional<std::string> path_basename(std::string_view path) {
  const std::string_view name = last_component(path);
  if (name.empty() || name == "..") return std::nullopt;
  return std::string(name);
}

// Trailing slashes are trimmed except a lone "/", so "a/b/" gives "a" and "/a" gives "/". A path
// with no slash gives an empty string, not nullopt.
std::optional<std::string> path_dirname(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path.empty() || path == "/") return std::nullopt;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  if (slash == 0) return std::string("/");
  // Repeated slashes before the last part are trimmed as well, so "a//b" gives "a".
  std::string_view parent = path.substr(0, slash);
  while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
  return std::string(parent);
}

// Uses the last dot of the last component: "a.tar.gz" gives "gz", "x.txt/" gives "txt", and "a."
// gives an empty extension rather than nullopt.
std::optional<std::string> path_extname(std::string_view path) {
  const std::string_view name = last_component(path);
  const std::size_t dot = name.rfind('.');
  // ".bashrc" and ".." have no extension.
  if (dot == std::string_view::npos || dot == 0 || name == "..") return std::nullopt;
  return std::string(name.substr(dot + 1));
}

void register_path_service(Dispatcher& dispatcher, const AppPaths& paths) {
  // The lambda holds its own copy of paths. With a "path" argument the result is joined and
  // normalized; without one, the folder string is returned unchanged.
  dispatcher.add("plugin:path|resolve_directory", [paths](const nlohmann::json& json) -> nlohmann::json {
    const CommandArgs args(json, "resolve_directory");
    const std::int64_t number = args.integer("directory");
    const std::optional<std::filesystem::path> folder = base_directory(paths, number);
    if (!folder) throw CommandError("unknown path: folder " + std::to_string(number) + " is not available");
    const std::optional<std::string> sub_path = args.optional_text("path");
    return sub_path ? join_paths({folder->string(), *sub_path}) : folder->string();
  });
  dispatcher.add("plugin:path|join", [](const nlohmann::json& json) -> nlohmann::json {
    return join_paths(CommandArgs(json, "join").texts("paths"));
  });
  dispatcher.add("plugin:path|normalize", [](const nlohmann::json& json) -> nlohmann::json {
    return normalize_path(CommandArgs(json, "normalize").text("path"));
  });
  dispatcher.add("plugin:path|resolve", [](const nlohmann::json& json) -> nlohmann::json {
    return resolve_paths(CommandArgs(json, "resolve").texts("paths"));
  });
  dispatcher.add("plugin:path|basename", [](const nlohmann::json& json) -> nlohmann::json {
    const CommandArgs args(json, "basename");
    std::optional<std::string> name = path_basename(args.text("path"));
    if (!name) throw CommandError("Could not get path basename");
    // The suffix is cut only on an exact match, so "photo.jpg" with ext ".jpg" gives "photo". An
    // ext equal to the whole name leaves an empty string.
    if (const std::optional<std::string> ext = args.optional_text("ext"); ext && name->ends_with(*ext)) {
      name->resize(name->size() - ext->size());
    }
    return *name;
  });
  dispatcher.add("plugin:path|dirname", [](const nlohmann::json& json) -> nlohmann::json {
    const std::optional<std::string> parent = path_dirname(CommandArgs(json, "dirname").text("path"));
    if (!parent) throw CommandError("Could not get path parent");
    return *parent;
  });
  dispatcher.add("plugin:path|extname", [](const nlohmann::json& json) -> nlohmann::json {
    const std::optional<std::string> ext = path_extname(CommandArgs(json, "extname").text("path"));
    if (!ext) throw CommandError("Could not get path extension");
    return *ext;
  });
  dispatcher.add("plugin:path|is_absolute", [](const nlohmann::json& json) -> nlohmann::json {
    return CommandArgs(json, "is_absolute").text("path").starts_with('/');
  });
}

}  // namespace ostrel
