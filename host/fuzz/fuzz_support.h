#pragma once
// Shared pieces of the fuzz targets: a scratch folder, and the page's command
// set as the host registers it, with a link opener that opens nothing and the
// refused SQL commands wired to a trap (a refused command must never run).
#include <brotli/encode.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/asset_table.h"
#include "core/dispatcher.h"
#include "core/file_commands.h"
#include "core/fs_service.h"
#include "core/host_core.h"
#include "core/path_service.h"
#include "core/shell_service.h"

namespace ostrel::fuzz {

/// A folder under the system's temporary folder, created once per process.
inline std::filesystem::path make_scratch_folder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

/// All application folders under `root`, as with --data-dir.
inline AppPaths scratch_paths(const std::filesystem::path& root) {
  AppPaths paths{root / "data", root / "config", root / "logs", root / "webview", root / "cache"};
  for (const auto& folder :
       {paths.data_dir, paths.config_dir, paths.log_dir, paths.webview_data_dir, paths.webview_cache_dir}) {
    std::filesystem::create_directories(folder);
  }
  return paths;
}

/// The services the page reaches, registered as the host does.
class PageCommands {
 public:
  explicit PageCommands(const AppPaths& paths)
      : paths_(paths), fs_(paths_), files_(paths_.data_dir / kPhotoFolderName) {
    register_path_service(dispatcher_, paths_);
    fs_.register_commands(dispatcher_);
    register_shell_service(dispatcher_, [](const std::string&) {});
    register_file_commands(dispatcher_, files_);
    for (const char* refused : {"plugin:sql|load", "plugin:sql|execute", "plugin:sql|select",
                                "plugin:sql|close", "plugin:notification|notify"}) {
      dispatcher_.add(refused, [](const nlohmann::json&) -> nlohmann::json { __builtin_trap(); });
    }
  }

  BridgeReply call(std::string_view command, const nlohmann::json& args) const {
    return dispatcher_.call_from_page(command, args);
  }

 private:
  AppPaths paths_;
  FsService fs_;
  FileCommands files_;
  Dispatcher dispatcher_;
};

/// An asset table as the build embeds it: Brotli streams of the given bodies.
class AssetTable {
 public:
  explicit AssetTable(std::vector<std::pair<std::string, std::string>> assets) : assets_(std::move(assets)) {
    for (const auto& [path, body] : assets_) {
      std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(body.size()) + 1);
      std::size_t size = out.size();
      if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                                 body.size(), reinterpret_cast<const std::uint8_t*>(body.data()), &size,
                                 out.data())) {
        std::abort();
      }
      out.resize(size);
      streams_.push_back(std::move(out));
    }
    for (std::size_t i = 0; i < assets_.size(); ++i) {
      entries_.push_back(
          {assets_[i].first, streams_[i].data(), streams_[i].size(), assets_[i].second.size()});
    }
  }
  AssetTable(const AssetTable&) = delete;
  AssetTable& operator=(const AssetTable&) = delete;

  std::span<const AssetEntry> entries() const { return entries_; }
  const std::vector<std::pair<std::string, std::string>>& assets() const { return assets_; }

 private:
  std::vector<std::pair<std::string, std::string>> assets_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<AssetEntry> entries_;
};

/// `text` with every `placeholder` replaced by `value`.
inline std::string substitute(std::string text, std::string_view placeholder, std::string_view value) {
  for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size()) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

}  // namespace ostrel::fuzz
