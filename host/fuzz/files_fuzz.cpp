// Confinement of the five file commands to the photo folder, as a property:
// on a scratch data folder ringed with canaries (siblings, the parent, a
// look-alike folder, links leading out), no sequence of commands creates,
// changes, reads out or deletes anything outside the photo folder.
//
// Input: the first byte chooses whether the photo folder exists at the start;
// then one command per line: a digit 0-4 (the command), the path, and after a TAB
// the contents written. "$P" stands for the photo folder, "$R" for the scratch
// root; the working folder is the data folder, so relative paths start outside
// (give libFuzzer absolute paths for its corpus and artifacts).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/command_args.h"
#include "core/file_commands.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What a walk that follows no link sees of every entry, the photo folder's subtree left out.
using Snapshot = std::map<std::string, std::string>;

void snap(const fs::path& folder, const fs::path& skipped, Snapshot& out) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (path == skipped) continue;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) __builtin_trap();
    std::string state = std::to_string(info.st_mode) + ' ' + std::to_string(info.st_ino) + ' ' +
                        std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                        std::to_string(info.st_mtim.tv_nsec);
    if (S_ISDIR(info.st_mode)) state = std::to_string(info.st_ino);  // its entries speak for it
    if (S_ISLNK(info.st_mode)) state += " -> " + fs::read_symlink(path).string();
    out[path.string()] = state;
    if (S_ISDIR(info.st_mode)) snap(path, skipped, out);
  }
}

struct Scratch {
  fs::path root = fs::canonical(ostrel::fuzz::make_scratch_folder("ostrel-fuzz-files"));
  fs::path data = root / "data";
  fs::path photos = data / ostrel::kPhotoFolderName;
  ostrel::FileCommands commands{photos};
  Snapshot canaries;

  Scratch() {
    fs::create_directories(root / "outside" / "deep");
    fs::create_directories(data / "haccp_photos2");
    fs::create_directories(data / "haccp_photo");
    write_text(root / "canary-parent.txt", "CANARY parent");
    write_text(root / "outside" / "secret.jpg", "CANARY outside");
    write_text(root / "outside" / "deep" / "secret.jpg", "CANARY deep");
    write_text(data / "haccp_database.db", "CANARY database");
    write_text(data / "haccp_photos2" / "a.jpg", "CANARY look-alike");
    write_text(data / "haccp_photo" / "a.jpg", "CANARY look-alike");
    write_text(data / "haccp_photos.jpg", "CANARY sibling file");
    fs::create_directory_symlink(root / "outside", data / "photos_link");
    fs::create_symlink(root / "canary-parent.txt", data / "file_link");
    fs::current_path(data);
    snap(root, photos, canaries);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // The photo folder as the page finds it, with links inside leading out.
  void reset(bool with_photo_folder) {
    fs::remove_all(photos);
    if (!with_photo_folder) return;
    fs::create_directories(photos / "2024" / "01");
    write_text(photos / "reception-1.jpg", "photo");
    fs::create_directory_symlink("../../outside", photos / "out");
    fs::create_directory_symlink(root / "outside" / "deep", photos / "2024" / "deep");
    fs::create_symlink("../haccp_database.db", photos / "db.jpg");
    fs::create_symlink("dangling-target.jpg", photos / "dangling.jpg");
    fs::create_symlink("loop", photos / "loop");
  }

  // True when `path`, as the system resolves it now, is the photo folder or inside it.
  bool inside(const fs::path& path, bool exists) const {
    std::error_code ec;
    const fs::path resolved = exists ? fs::canonical(path, ec) : fs::weakly_canonical(path, ec);
    if (ec) return true;  // no longer resolvable: the snapshot speaks for it
    const std::string text = resolved.lexically_normal().string();
    const std::string folder = photos.string();
    return text == folder || text.starts_with(folder + "/");
  }
};

// One command; the oracle for what it may have touched when it succeeded.
void run(const Scratch& scratch, char command, const std::string& path, const std::string& contents) {
  const ostrel::FileCommands& files = scratch.commands;
  try {
    switch (static_cast<unsigned char>(command - '0') % 5) {
      case 0:
        files.create_dir_all(path);
        if (!scratch.inside(path, true)) __builtin_trap();
        break;
      case 1:
        files.write_binary_file(path, contents);
        if (!scratch.inside(path, true)) __builtin_trap();
        break;
      case 2: {
        files.read_binary_file(path);
        if (!scratch.inside(path, true)) __builtin_trap();
        break;
      }
      case 3:
        files.remove_file(path);
        if (!scratch.inside(path, false)) __builtin_trap();
        break;
      default:
        files.read_directory(path);
        if (!scratch.inside(path, true)) __builtin_trap();
        break;
    }
  } catch (const ostrel::CommandError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  if (size == 0) return 0;
  scratch.reset(data[0] % 2 == 0);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.empty()) continue;
    const std::size_t tab = std::min(line.find('\t'), line.size());
    std::string path = std::string(line.substr(1, tab - 1));
    path = ostrel::fuzz::substitute(path, "$P", scratch.photos.string());
    path = ostrel::fuzz::substitute(path, "$R", scratch.root.string());
    const std::string contents(line.substr(std::min(tab + 1, line.size())));
    run(scratch, line[0], path, contents);
  }
  Snapshot now;
  snap(scratch.root, scratch.photos, now);
  if (now != scratch.canaries) __builtin_trap();
  return 0;
}
