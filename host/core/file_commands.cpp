#include "core/file_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/command_args.h"
#include "core/folder_scope.h"
#include "core/text_util.h"

namespace ostrel {
namespace {

[[noreturn]] void fail_with_errno(int error_number) { throw CommandError(os_error_text(error_number)); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: each missing parent first; a folder that appears meanwhile is fine.
void make_directories(const std::string& path) {
  if (path.empty()) fail_with_errno(ENOENT);
  if (::mkdir(path.c_str(), 0777) == 0) return;
  const int error_number = errno;
  if (error_number == EEXIST && is_directory(path)) return;
  if (error_number != ENOENT) fail_with_errno(error_number);
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty() || parent == path) fail_with_errno(error_number);
  make_directories(parent.string());
  if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && is_directory(path))) fail_with_errno(errno);
}

}  // namespace

void FileCommands::require_inside(const std::string& path) const {
  if (!path_within(path, photo_dir_)) throw CommandError("path outside the photo folder: " + path);
}

void FileCommands::create_dir_all(const std::string& path) const {
  require_inside(path);
  make_directories(path);
}

void FileCommands::write_binary_file(const std::string& path, std::string_view contents) const {
  require_inside(path);
  const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) fail_with_errno(errno);
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(file.get(), contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno);
    }
    if (n == 0) fail_with_errno(EIO);  // no progress: the device is not taking bytes
    written += static_cast<std::size_t>(n);
  }
}

std::string FileCommands::read_binary_file(const std::string& path) const {
  require_inside(path);
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) fail_with_errno(errno);
  struct stat info {};
  std::string bytes;
  if (::fstat(file.get(), &info) == 0 && info.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno);
    }
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void FileCommands::remove_file(const std::string& path) const {
  require_inside(path);
  if (::unlink(path.c_str()) != 0) fail_with_errno(errno);  // a folder answers EISDIR
}

std::vector<std::string> FileCommands::read_directory(const std::string& path) const {
  require_inside(path);
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) fail_with_errno(errno);
  std::vector<std::string> names;
  // In the order the system gives; a read error ends the listing with what was read.
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !is_valid_utf8(name)) continue;
    names.emplace_back(name);
  }
  return names;
}

nlohmann::json bytes_to_json(std::string_view bytes) {
  return nlohmann::json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void register_file_commands(Dispatcher& dispatcher, const FileCommands& commands) {
  // Arguments are all decoded, path first, before any disk work.
  dispatcher.add("create_dir_all", [&commands](const nlohmann::json& json) -> nlohmann::json {
    commands.create_dir_all(CommandArgs(json, "create_dir_all").text("path"));
    return nullptr;
  });
  dispatcher.add("write_binary_file", [&commands](const nlohmann::json& json) -> nlohmann::json {
    const CommandArgs args(json, "write_binary_file");
    const std::string path = args.text("path");
    const std::string contents = args.bytes("contents");
    commands.write_binary_file(path, contents);
    return nullptr;
  });
  dispatcher.add("read_binary_file", [&commands](const nlohmann::json& json) -> nlohmann::json {
    return bytes_to_json(commands.read_binary_file(CommandArgs(json, "read_binary_file").text("path")));
  });
  dispatcher.add("remove_file", [&commands](const nlohmann::json& json) -> nlohmann::json {
    commands.remove_file(CommandArgs(json, "remove_file").text("path"));
    return nullptr;
  });
  dispatcher.add("read_directory", [&commands](const nlohmann::json& json) -> nlohmann::json {
    return commands.read_directory(CommandArgs(json, "read_directory").text("path"));
  });
}

}  // namespace ostrel
