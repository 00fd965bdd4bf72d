#pragma once
// "plugin:fs|…": reads, exists and mkdir, limited to the application's own
// folders (data, configuration, log), never the web view's profile.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "core/dispatcher.h"
#include "core/folder_scope.h"
#include "core/host_core.h"

namespace ostrel {

class FsService {
 public:
  explicit FsService(const AppPaths& paths);

  /// Registers the file-system commands; `this` must outlive `dispatcher`.
  void register_commands(Dispatcher& dispatcher);

 private:
  /// The path named by `path` and the optional `options.baseDir`, checked against the scope.
  std::filesystem::path scoped_path(const nlohmann::json& args, std::string_view command) const;
  std::uint32_t open_lines(const std::filesystem::path& path);
  nlohmann::json next_line(std::uint32_t rid);
  nlohmann::json read_chunk(std::uint32_t rid, std::int64_t length);

  AppPaths paths_;
  FolderScope scope_;
  std::mutex resources_mutex_;
  std::map<std::uint32_t, std::unique_ptr<std::ifstream>> resources_;
  std::uint32_t next_rid_ = 1;
};

}  // namespace ostrel
