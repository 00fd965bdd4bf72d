// Every command that takes a path, fed the paths an attacking page would send:
// nothing outside the photo folder is created, read, changed or listed, and
// every refusal is a clear text.
#include <gtest/gtest.h>

#include <map>

#include "core/host_core.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Every file below `root` (links not followed) with its content; folders as "<dir>".
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    // Links are marked rather than read, and recursive_directory_iterator does not follow
    // directory links by default, so "out" and "loop" are never entered.
    entries[name] = entry.is_symlink() ? "<link>" : entry.is_directory() ? "<dir>" : read_file(entry.path());
  }
  return entries;
}

// Each test gets a data folder, dir_, whose photo folder is haccp_photos, and a separate outside_
// folder. Members start in the order declared, so core_ starts over dir_ before SetUp runs.
class PathConfinementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(photos_);
    write_file(outside_ / "secret.txt", "secret");
    fs::create_directories(outside_ / "folder");
    // The links cover a file target that does not exist, a folder target that does not exist, a
    // link to itself, a link to the whole outside folder, and a link to an existing outside file.
    fs::create_symlink(outside_ / "created.bin", photos_ / "dangling");        // target missing
    fs::create_symlink(outside_ / "new-folder", photos_ / "dangling-folder");  // target missing
    fs::create_symlink(photos_ / "loop", photos_ / "loop");
    fs::create_symlink(outside_.path(), photos_ / "out");
    fs::create_symlink(outside_ / "secret.txt", photos_ / "secret-link");
  }

  // Each command gets only the arguments it needs: write_binary_file gets one byte, 65, and mkdir
  // is asked to be recursive, so it would also create missing parents if it were let through.
  BridgeReply call(const std::string& command, const std::string& path) {
    json args = {{"path", path}};
    if (command == "write_binary_file") args["contents"] = json::array({65});
    if (command == "plugin:fs|mkdir") args["options"] = {{"recursive", true}};
    return core_->invoke(command, args);
  }
  std::string photo(const std::string& name) const { return (photos_ / name).string(); }

  TempDir dir_;
  TempDir outside_;
  fs::path photos_ = dir_ / "haccp_photos";
  // Started with dir_ as the data folder, so the photo folder it guards is dir_/haccp_photos.
  std::unique_ptr<HostCore> core_ = HostCore::start(AppPaths::resolve(dir_.path()), {});
};

TEST_F(PathConfinementTest, NothingOutsideThePhotoFolderIsReachedAndEveryRefusalIsClear) {
  const std::string nul(1, '\0');
  // Past the NUL, enough ".." to climb to "/" and come back down into the photo folder.
  const auto through_nul = [&](const fs::path& target) {
    return target.string() + nul + "/../../../../../../../../../../../../../../.." + photo("a.jpg");
  };
  // Nine-byte parts are added until the path is over 4096 bytes, longer than Linux accepts, so the
  // system answers error 36. A single 256-byte name also passes the 255-byte name limit.
  const std::string deep = [&] {
    std::string path = photos_.string();
    while (path.size() <= 4096) path += "/abcdefgh";
    return path + "/x.jpg";
  }();
  const std::string control = "path holds a control character: ";
  const std::string link = "path goes through a symbolic link: ";
  const std::string outside = "path outside the photo folder: ";
  const auto escaped = [](std::string text) {
    for (const auto& [raw, shown] :
         std::vector<std::pair<std::string, std::string>>{{std::string(1, '\0'), "\\u0000"},
                                                          {"\t", "\\u0009"},
                                                          {"\n", "\\u000a"},
                                                          {"\x1b", "\\u001b"},
                                                          {"\x7f", "\\u007f"}}) {
      for (std::size_t at = 0; (at = text.find(raw, at)) != std::string::npos; at += shown.size())
        text.replace(at, 1, shown);
    }
    return text;
  };
  struct Case {
    std::string path;
    std::string error;  // the five file commands' refusal
  };
  // The file commands report a control character before anything else, then a link, then a path
  // outside the folder. Name-length cases give the system's own error text.
  std::vector<Case> cases = {
      // The open would stop at the NUL, on a file outside the photo folder.
      {(dir_ / "escaped.bin").string() + nul + "/../haccp_photos/a.jpg", control},
      {through_nul(outside_ / "created.bin"), control},
      {through_nul(outside_ / "secret.txt"), control},
      {photo("a.jpg") + nul, control},
      {photo("line\nbreak.jpg"), control},
      {photo("tab\t.jpg"), control},
      {photo("escape\x1b[2J.jpg"), control},
      {photo("delete\x7f.jpg"), control},
      {photo("dangling"), link},
      {photo("dangling-folder"), link},
      {photo("dangling-folder/x.jpg"), link},
      {photo("loop"), link},
      {photo("loop/x.jpg"), link},
      {photo("out/x.jpg"), outside},
      {photo("out"), outside},
      {photo("out/folder"), outside},
      {photo("secret-link"), outside},
      {photo(std::string(256, 'n')), "File name too long (os error 36)"},
      {deep, "File name too long (os error 36)"},
  };
  for (Case& c : cases) {
    // Only the three prefix texts are followed by the path, shown escaped; system error texts
    // stand as they are.
    if (c.error == control || c.error == link || c.error == outside) c.error += escaped(c.path);
  }
  const std::vector<std::string> file_commands = {"create_dir_all", "write_binary_file", "read_binary_file",
                                                  "remove_file", "read_directory"};
  const std::vector<std::string> fs_commands = {
      "plugin:fs|read_file", "plugin:fs|read_text_file", "plugin:fs|read_text_file_lines",
      "plugin:fs|read_dir",  "plugin:fs|exists",         "plugin:fs|mkdir"};
  // The snapshots are taken before any call, so every change the calls make shows up in the
  // comparison at the end.
  const auto outside_before = snapshot(outside_.path());
  const auto photos_before = snapshot(photos_);

  for (const Case& c : cases) {
    SCOPED_TRACE(json(c.path).dump());
    for (const std::string& command : file_commands) {
      SCOPED_TRACE(command);
      const BridgeReply reply = call(command, c.path);
      // Every host file command must refuse every case with exactly the expected text.
      EXPECT_FALSE(reply.ok);
      EXPECT_EQ(reply.error, c.error);
    }
    for (const std::string& command : fs_commands) {
      SCOPED_TRACE(command);
      const BridgeReply reply = call(command, c.path);
      // The fs plugin commands are held to less: a control character must give the same text, and
      // any other refusal only has to be non-empty.
      if (reply.ok) {
        // Only "does it exist" may answer, and of a link leading nowhere it can only say no.
        EXPECT_EQ(command, "plugin:fs|exists");
        EXPECT_EQ(reply.result, false);
      } else if (c.error.starts_with(control)) {
        EXPECT_EQ(reply.error, c.error);
      } else {
        EXPECT_FALSE(reply.error.empty());
      }
    }
  }

  // Nothing outside the folder or inside it was created, changed or removed.
  EXPECT_EQ(snapshot(outside_.path()), outside_before);
  EXPECT_EQ(snapshot(photos_), photos_before);
  // escaped.bin is where an open that stopped at the NUL in the first case would have written.
  EXPECT_FALSE(fs::exists(dir_ / "escaped.bin"));
}

}  // namespace
}  // namespace ostrel
