/*
 * Serves the page's file-system commands within the host's own folders. Each command first turns
 * its arguments into an absolute path through scoped_path, which checks the text, joins an
 * optional base folder and applies the FolderScope built from AppPaths. Whole-file reads answer at
 * once. Line and chunk reads share a map of open streams keyed by resource id and guarded by
 * resources_mutex_. Idle streams are swept on each access, and the least recently used stream goes
 * once the limit is reached.
 */
#include "core/fs_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

#include "core/command_args.h"
#include "core/file_commands.h"
#include "core/path_service.h"
#include "core/text_util.h"

namespace ostrel {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail_with(const std::error_code& ec) { throw CommandError(os_error_text(ec.value())); }

// errno is cleared first so that an open failure which leaves it unset reports ENOENT and not a
// stale value; a read error falls back to EIO in the same way.
std::string read_whole_file(const fs::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommandError(os_error_text(errno ? errno : ENOENT));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw CommandError(os_error_text(errno ? errno : EIO));
  return bytes;
}

}  // namespace

// Allows the data, configuration and log folders and denies the web view's folders, even where
// those lie inside an allowed one.
FsService::FsService(const AppPaths& paths, Clock clock)
    : paths_(paths),
      scope_{{paths.data_dir, paths.config_dir, paths.log_dir},
             {paths.webview_data_dir, paths.webview_cache_dir}},
      clock_(std::move(clock)) {}

fs::path FsService::scoped_path(const nlohmann::json& json, std::string_view command) const {
  const CommandArgs args(json, command);
  const std::string text = args.text("path");
  // The text is checked before it becomes a path, so a NUL or an over-long name is refused before
  // any join or file-system call.
  if (const std::optional<std::string> fault = path_text_fault(text)) throw CommandError(*fault);
  fs::path path = text;
  if (const nlohmann::json* options = args.value("options"); options && options->is_object()) {
    const CommandArgs option_args(*options, command);
    if (const std::optional<std::int64_t> base = option_args.optional_integer("baseDir")) {
      const std::optional<fs::path> folder = base_directory(paths_, *base);
      if (!folder) throw CommandError("unknown path: folder " + std::to_string(*base) + " is not available");
      // A relative path goes under the base folder. An absolute path replaces the folder,
      // following operator/ rules, and the scope check below still applies.
      path = *folder / path;
    }
  }
  // This check runs after the join, so a relative path without baseDir is refused.
  if (!path.is_absolute()) throw CommandError("path must be absolute: " + path.string());
  if (!scope_.permits(path)) throw CommandError("forbidden path: " + path.string());
  return path;
}

void FsService::close_idle_readers() {
  const auto now = clock_();
  // Callers hold resources_mutex_. A reader last used at time t is closed by any access at t+60s
  // or later.
  std::erase_if(resources_,
                [now](const auto& entry) { return now - entry.second.last_used >= kReaderIdleLimit; });
}

FsService::Reader& FsService::reader(std::uint32_t rid) {
  close_idle_readers();
  const auto it = resources_.find(rid);
  if (it == resources_.end()) throw CommandError("resource not found: " + std::to_string(rid));
  it->second.last_used = clock_();
  return it->second;
}

std::uint32_t FsService::open_lines(const fs::path& path) {
  errno = 0;
  // The file is opened before the lock is taken, so a slow open does not hold up calls on other
  // readers.
  auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*stream) throw CommandError(os_error_text(errno ? errno : ENOENT));
  const std::lock_guard lock(resources_mutex_);
  close_idle_readers();
  // When 32 readers are still open after the idle sweep, the one with the oldest last_used is
  // dropped to make room.
  if (resources_.size() >= kMaxOpenReaders) {
    resources_.erase(std::min_element(resources_.begin(), resources_.end(), [](const auto& a, const auto& b) {
      return a.second.last_used < b.second.last_used;
    }));
  }
  const std::uint32_t rid = next_rid_++;
  resources_.emplace(rid, Reader{std::move(stream), clock_()});
  return rid;
}

nlohmann::json FsService::next_line(std::uint32_t rid) {
  const std::lock_guard lock(resources_mutex_);
  std::ifstream& stream = *reader(rid).stream;
  std::string line;
  // At the end of the file the reader is removed, so a later call with the same rid fails with
  // resource not found.
  if (!std::getline(stream, line)) {
    resources_.erase(rid);  // the end closes the file
    return {{"line", nullptr}, {"done", true}};
  }
  // A trailing carriage return is dropped, so CRLF and LF files yield the same lines.
  if (line.ends_with('\r')) line.pop_back();
  if (!is_valid_utf8(line)) {
    resources_.erase(rid);  // the caller cannot go on past it
    throw CommandError("stream did not contain valid UTF-8");
  }
  return {{"line", line}, {"done", false}};
}

nlohmann::json FsService::read_chunk(std::uint32_t rid, std::int64_t length) {
  if (length < 0) throw CommandError("invalid length: " + std::to_string(length));
  const std::lock_guard lock(resources_mutex_);
  std::ifstream& stream = *reader(rid).stream;
  // One call reads at most 16 << 20 = 16777216 bytes, however large len is. The buffer is then cut
  // to what was actually read, so the result can be short, and it is empty at the end of the file
  // or when len is 0.
  std::string bytes(static_cast<std::size_t>(std::min<std::int64_t>(length, 16 << 20)), '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return bytes_to_json(bytes);
}

void FsService::register_commands(Dispatcher& dispatcher) {
  dispatcher.add("plugin:fs|exists", [this](const nlohmann::json& args) -> nlohmann::json {
    std::error_code ec;
    // A missing file answers false; only an error reported by exists becomes a failure.
    const bool found = fs::exists(scoped_path(args, "exists"), ec);
    if (ec) fail_with(ec);
    return found;
  });
  dispatcher.add("plugin:fs|mkdir", [this](const nlohmann::json& args) -> nlohmann::json {
    const fs::path path = scoped_path(args, "mkdir");
    bool recursive = false;
    if (const nlohmann::json* options = CommandArgs(args, "mkdir").value("options");
        options && options->is_object()) {
      recursive = CommandArgs(*options, "mkdir").optional_flag("recursive", false);
    }
    std::error_code ec;
    if (recursive) {
      fs::create_directories(path, ec);
    } else if (::mkdir(path.c_str(), 0777) != 0) {
      ec = std::error_code(errno, std::generic_category());
    }
    if (ec) fail_with(ec);
    return nullptr;
  });
  dispatcher.add("plugin:fs|read_file", [this](const nlohmann::json& args) -> nlohmann::json {
    return bytes_to_json(read_whole_file(scoped_path(args, "read_file")));
  });
  dispatcher.add("plugin:fs|read_text_file", [this](const nlohmann::json& args) -> nlohmann::json {
    std::string text = read_whole_file(scoped_path(args, "read_text_file"));
    if (!is_valid_utf8(text)) throw CommandError("stream did not contain valid UTF-8");
    return text;
  });
  dispatcher.add("plugin:fs|read_dir", [this](const nlohmann::json& args) -> nlohmann::json {
    std::error_code ec;
    fs::directory_iterator it(scoped_path(args, "read_dir"), ec);
    if (ec) fail_with(ec);
    nlohmann::json entries = nlohmann::json::array();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) fail_with(ec);
      const std::string name = it->path().filename().string();
      // Names that are not UTF-8 are left out, and the rest of the listing goes on.
      if (!is_valid_utf8(name)) continue;
      // Errors from the type queries land in type_ec and are not checked, so an entry whose type
      // cannot be read shows its flags as false.
      std::error_code type_ec;
      entries.push_back({{"name", name},
                         {"isDirectory", it->is_directory(type_ec)},
                         {"isFile", it->is_regular_file(type_ec)},
                         {"isSymlink", it->is_symlink(type_ec)}});
    }
    if (ec) fail_with(ec);
    return entries;
  });
  dispatcher.add("plugin:fs|read_text_file_lines", [this](const nlohmann::json& args) -> nlohmann::json {
    return open_lines(scoped_path(args, "read_text_file_lines"));
  });
  dispatcher.add("plugin:fs|read_text_file_lines_next", [this](const nlohmann::json& args) -> nlohmann::json {
    return next_line(
        static_cast<std::uint32_t>(CommandArgs(args, "read_text_file_lines_next").integer("rid")));
  });
  dispatcher.add("plugin:fs|read", [this](const nlohmann::json& args) -> nlohmann::json {
    const CommandArgs decoded(args, "read");
    const auto rid = static_cast<std::uint32_t>(decoded.integer("rid"));
    return read_chunk(rid, decoded.integer("len"));
  });
}

}  // namespace ostrel
