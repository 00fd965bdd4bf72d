#pragma once
// "plugin:fs|…": reads, exists and mkdir, limited to the application's own
// folders (data, configuration, log), never the web view's profile.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "core/dispatcher.h"
#include "core/folder_scope.h"
#include "core/host_core.h"

namespace ostrel {

/// Line readers ("plugin:fs|read_text_file_lines") left open by a caller that
/// stopped before the end are closed once idle this long, and the least
/// recently used one goes when this many are open.
inline constexpr std::chrono::seconds kReaderIdleLimit{60};
inline constexpr std::size_t kMaxOpenReaders = 32;

class FsService {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit FsService(const AppPaths& paths, Clock clock = std::chrono::steady_clock::now);

  /// Registers the file-system commands; `this` must outlive `dispatcher`.
  void register_commands(Dispatcher& dispatcher);

 private:
  /// The path named by `path` and the optional `options.baseDir`, checked against the scope.
  std::filesystem::path scoped_path(const nlohmann::json& args, std::string_view command) const;
  std::uint32_t open_lines(const std::filesystem::path& path);
  nlohmann::json next_line(std::uint32_t rid);
  nlohmann::json read_chunk(std::uint32_t rid, std::int64_t length);

  struct Reader {
    std::unique_ptr<std::ifstream> stream;
    std::chrono::steady_clock::time_point last_used;
  };
  /// The open reader `rid`, marked as used now; expired readers are closed first.
  /// Call with resources_mutex_ held.
  Reader& reader(std::uint32_t rid);
  void close_idle_readers();

  AppPaths paths_;
  FolderScope scope_;
  Clock clock_;
  std::mutex resources_mutex_;
  std::map<std::uint32_t, Reader> resources_;
  std::uint32_t next_rid_ = 1;
};

}  // namespace ostrel
