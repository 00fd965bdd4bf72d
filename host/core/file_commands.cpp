#include "core/file_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>
#include <utility>

#include "core/command_args.h"
#include "core/folder_scope.h"
#include "core/text_util.h"

namespace ostrel {
namespace {

[[noreturn]] void fail_with_errno(int error_number) { throw CommandError(os_error_text(error_number)); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Hands the descriptor over (to fdopendir).
  int release() { return std::exchange(fd_, -1); }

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

bool is_link_at(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

[[noreturn]] void refuse_link(const std::string& path) {
  throw CommandError("path goes through a symbolic link: " + path);
}

// An open that failed on `name` in `folder`: a link met there is named as such
// (the no-follow opens answer ELOOP or ENOTDIR for it), any other cause by the system's text.
[[noreturn]] void fail_at(int folder, const std::string& name, int error_number, const std::string& path) {
  if ((error_number == ELOOP || error_number == ENOTDIR) && is_link_at(folder, name)) refuse_link(path);
  fail_with_errno(error_number);
}

FileDescriptor open_folder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) fail_with_errno(errno);
  return fd;
}

// The sub-folder `name` of `folder`, never through a link.
FileDescriptor open_folder_at(int folder, const std::string& name, const std::string& path) {
  FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) fail_at(folder, name, errno, path);
  return fd;
}

// The photo folder and the path's place in it, both canonical (links of the
// existing part resolved, so the containment check has seen where they lead),
// once the text itself has passed.
struct Placement {
  std::filesystem::path root;
  std::filesystem::path relative;  // "." for the photo folder itself
};

Placement place(const std::string& path, const std::filesystem::path& photo_dir) {
  if (const std::optional<std::string> fault = path_text_fault(path)) throw CommandError(*fault);
  std::error_code ec;
  const std::optional<std::filesystem::path> candidate = canonical_form(path, ec);
  if (ec.value() == ELOOP) refuse_link(path);  // a link loop: it cannot be told where it leads
  const std::optional<std::filesystem::path> root = canonical_form(photo_dir);
  if (!candidate || !root || !path_within(*candidate, *root)) {
    throw CommandError("path outside the photo folder: " + path);
  }
  std::filesystem::path relative = candidate->lexically_relative(*root);
  if (relative.empty()) relative = ".";
  return {*root, std::move(relative)};
}

// Where a command acts: the folder holding the last name, and that name.
struct Target {
  FileDescriptor folder;
  std::string name;
};

// Every step below the photo folder is taken with no-follow opens: a link that
// appeared since the check, or a dangling one in the tail, is refused.
Target locate(const std::string& path, const std::filesystem::path& photo_dir) {
  const Placement placement = place(path, photo_dir);
  if (placement.relative == ".") {
    return {open_folder(placement.root.parent_path().string()), placement.root.filename().string()};
  }
  FileDescriptor folder = open_folder(placement.root.string());
  std::string name;
  for (const std::filesystem::path& part : placement.relative) {
    if (!name.empty()) folder = open_folder_at(folder.get(), name, path);
    name = part.string();
  }
  return {std::move(folder), std::move(name)};
}

// A file being written under a temporary name in the target's folder; removed
// unless commit() gave it its final name.
class PendingFile {
 public:
  PendingFile(int folder, const std::string& path) : folder_(folder) {
    std::random_device random;
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name(kPendingPhotoPrefix);
      for (int i = 0; i < 12; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
      FileDescriptor file(
          ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (file.get() >= 0) {
        file_ = std::move(file);
        name_ = std::move(name);
        return;
      }
      if (errno != EEXIST) fail_at(folder_, name, errno, path);
    }
    fail_with_errno(EEXIST);
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }

  int fd() const { return file_.get(); }

  // On disk first (data, then the name), so that a power cut cannot leave an empty photo in place.
  void commit(const std::string& final_name) {
    if (::fsync(file_.get()) != 0) fail_with_errno(errno);
    if (::close(file_.release()) != 0) fail_with_errno(errno);
    if (::renameat(folder_, name_.c_str(), folder_, final_name.c_str()) != 0) fail_with_errno(errno);
    name_.clear();
    ::fsync(
        folder_);  // the new name; some file systems cannot sync a folder, and the file is whole either way
  }

 private:
  int folder_;
  std::string name_;
  FileDescriptor file_{-1};
};

}  // namespace

void FileCommands::create_dir_all(const std::string& path) const {
  const Placement placement = place(path, photo_dir_);
  make_directories(placement.root.string());  // the photo folder and its parents: the host's own
  if (placement.relative == ".") return;
  FileDescriptor folder = open_folder(placement.root.string());
  for (const std::filesystem::path& part : placement.relative) {
    const std::string name = part.string();
    if (::mkdirat(folder.get(), name.c_str(), 0777) != 0 && errno != EEXIST) fail_with_errno(errno);
    folder = open_folder_at(folder.get(), name, path);  // an existing file answers ENOTDIR
  }
}

void FileCommands::write_binary_file(const std::string& path, std::string_view contents) const {
  const Target target = locate(path, photo_dir_);
  // Replacing would not follow a link, but these commands never act on links.
  if (is_link_at(target.folder.get(), target.name)) refuse_link(path);
  // The bytes go to a fresh file beside the target, which takes its name only once
  // they are all on disk: a failed write (full disk, quota) leaves the previous
  // file whole, or no file, never a part of one.
  PendingFile pending(target.folder.get(), path);
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(pending.fd(), contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno);
    }
    if (n == 0) fail_with_errno(EIO);  // no progress: the device is not taking bytes
    written += static_cast<std::size_t>(n);
  }
  pending.commit(target.name);
}

std::string FileCommands::read_binary_file(const std::string& path) const {
  const Target target = locate(path, photo_dir_);
  const FileDescriptor file(
      ::openat(target.folder.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) fail_at(target.folder.get(), target.name, errno, path);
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
  const Target target = locate(path, photo_dir_);
  // A link is refused too, though removing one would not follow it: these commands never act on links.
  if (is_link_at(target.folder.get(), target.name)) refuse_link(path);
  if (::unlinkat(target.folder.get(), target.name.c_str(), 0) != 0)
    fail_with_errno(errno);  // a folder answers EISDIR
}

std::vector<std::string> FileCommands::read_directory(const std::string& path) const {
  Target target = locate(path, photo_dir_);
  FileDescriptor folder = open_folder_at(target.folder.get(), target.name, path);
  const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(folder.get()));
  if (!dir) fail_with_errno(errno);
  folder.release();  // now closed with the listing
  std::vector<std::string> names;
  // In the order the system gives; a read error ends the listing with what was read.
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !is_valid_utf8(name)) continue;
    if (name.starts_with(kPendingPhotoPrefix)) continue;  // a write in progress, or one cut short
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
