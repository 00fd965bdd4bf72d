#pragma once
// The host's five whole-file commands. They work only inside the photo folder
// "<data>/haccp_photos" (the folder itself included): the one folder the page
// uses them for, so no page can reach the web view's profile or the log.
// Below the photo folder they never follow a symbolic link.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatcher.h"

namespace ostrel {

inline constexpr const char* kPhotoFolderName = "haccp_photos";
/// A photo is written under this name's prefix, then renamed; such files are never listed.
inline constexpr std::string_view kPendingPhotoPrefix = ".ostrel-pending-";

/// The file work itself; every failure throws CommandError with the page's text.
class FileCommands {
 public:
  explicit FileCommands(std::filesystem::path photo_dir) : photo_dir_(std::move(photo_dir)) {}

  void create_dir_all(const std::string& path) const;
  void write_binary_file(const std::string& path, std::string_view contents) const;
  std::string read_binary_file(const std::string& path) const;
  void remove_file(const std::string& path) const;
  std::vector<std::string> read_directory(const std::string& path) const;

  const std::filesystem::path& photo_dir() const { return photo_dir_; }

 private:
  std::filesystem::path photo_dir_;
};

/// Bytes for the page: a json binary value, written as an array of numbers by page_json_text.
nlohmann::json bytes_to_json(std::string_view bytes);

/// Registers create_dir_all, write_binary_file, read_binary_file, remove_file, read_directory.
void register_file_commands(Dispatcher& dispatcher, const FileCommands& commands);

}  // namespace ostrel
