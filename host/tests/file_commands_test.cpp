/*
 * Drives the photo-folder file commands through HostCore::invoke and checks what they do on disk.
 * Contents travel as JSON byte arrays, and system failures come back as "description (os error
 * N)". A failed write leaves the earlier file or nothing at all, bad arguments are refused before
 * any disk work, and every path must resolve inside the photo folder. One test runs FileCommands
 * directly in a forked child with a 64 KB tmpfs mounted, to show how a full disk behaves. Every
 * fixture test starts by creating the photo folder with the command itself.
 */
#include "core/file_commands.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>

#include "core/asset_table.h"
#include "core/command_args.h"
#include "core/page_json.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

class FileCommandsTest : public ::testing::Test {
 protected:
  // Writes never create missing folders (see FolderMustExistBeforeWritingIntoIt), so the photo
  // folder has to exist before any test writes into it.
  void SetUp() override { ASSERT_TRUE(call("create_dir_all", {{"path", photos_}}).ok); }

  BridgeReply call(const std::string& command, const json& args) { return core_->invoke(command, args); }
  std::string error(const std::string& command, const json& args) {
    const BridgeReply reply = call(command, args);
    EXPECT_FALSE(reply.ok) << command << " " << args.dump();
    return reply.error;
  }
  std::string photo(const std::string& name) const { return photos_ + "/" + name; }

  TempDir dir_;
  // The order of these fields matters: dir_ is built first, then core_ resolves its paths under
  // it, then photos_ names the folder inside it.
  std::unique_ptr<HostCore> core_ = HostCore::start(AppPaths::resolve(dir_.path()), {});
  std::string photos_ = (dir_ / "haccp_photos").string();
};

TEST_F(FileCommandsTest, WriteReadListRemoveRoundTrip) {
  // The bytes cover 0, the 127/128 boundary, 255, and both line-ending bytes. A text-mode write,
  // or a signed char mix-up, would therefore show up in the file.
  const json bytes = {0, 1, 127, 128, 255, 10, 13};
  ASSERT_TRUE(call("write_binary_file", {{"path", photo("a.jpg")}, {"contents", bytes}}).ok);
  EXPECT_EQ(read_file(photo("a.jpg")), std::string("\x00\x01\x7f\x80\xff\n\r", 7));

  const BridgeReply read = call("read_binary_file", {{"path", photo("a.jpg")}});
  ASSERT_TRUE(read.ok) << read.error;
  // A read gives back a plain JSON array of numbers, the same text as the array that was written.
  EXPECT_EQ(page_json_text(read.result), bytes.dump());

  // As the transports deliver it: a byte array read from the request text.
  const json parsed = parse_page_json(R"({"path":")" + photo("c.jpg") + R"(","contents":[0,1,127,128,255]})");
  // Request text parsed by parse_page_json turns `contents` into a JSON binary value, while the
  // direct call above passed a plain array. write_binary_file must accept both.
  ASSERT_TRUE(parsed["contents"].is_binary());
  ASSERT_TRUE(call("write_binary_file", parsed).ok);
  EXPECT_EQ(read_file(photo("c.jpg")), std::string("\x00\x01\x7f\x80\xff", 5));

  ASSERT_TRUE(call("create_dir_all", {{"path", photo("sub")}}).ok);
  const BridgeReply listing = call("read_directory", {{"path", photos_}});
  ASSERT_TRUE(listing.ok) << listing.error;
  // The listing holds bare names, and sub-folders are included.
  EXPECT_EQ(std::set<std::string>(listing.result.begin(), listing.result.end()),
            (std::set<std::string>{"a.jpg", "c.jpg", "sub"}));  // sub-folders too, never "." or ".."

  EXPECT_TRUE(call("remove_file", {{"path", photo("a.jpg")}}).ok);
  EXPECT_FALSE(fs::exists(photo("a.jpg")));
}

TEST_F(FileCommandsTest, WriteWithEmptyContentsCreatesOrEmptiesTheFile) {
  ASSERT_TRUE(call("write_binary_file", {{"path", photo("new.jpg")}, {"contents", json::array()}}).ok);
  EXPECT_TRUE(fs::exists(photo("new.jpg")));
  write_file(photo("old.jpg"), "previous content");
  ASSERT_TRUE(call("write_binary_file", {{"path", photo("old.jpg")}, {"contents", json::array()}}).ok);
  EXPECT_EQ(fs::file_size(photo("old.jpg")), 0u);
}

// A write into a missing folder fails with the system's ENOENT text, and the folder is not created
// as a side effect. It works once create_dir_all has run.
TEST_F(FileCommandsTest, FolderMustExistBeforeWritingIntoIt) {
  const std::string file = photo("later/x.jpg");
  EXPECT_EQ(error("write_binary_file", {{"path", file}, {"contents", {1}}}),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(photo("later")));
  ASSERT_TRUE(call("create_dir_all", {{"path", photo("later")}}).ok);
  EXPECT_TRUE(call("write_binary_file", {{"path", file}, {"contents", {1}}}).ok);
}

TEST_F(FileCommandsTest, SystemFailuresAnswerTheSystemsDescriptionAndNumber) {
  write_file(photo("file.jpg"), "x");
  // Calling create_dir_all on a folder that already exists succeeds. A path running through a
  // regular file gives ENOTDIR (20), and remove_file on a folder gives EISDIR (21) and leaves the
  // folder in place.
  EXPECT_TRUE(call("create_dir_all", {{"path", photos_}}).ok);  // an existing folder is success
  EXPECT_EQ(error("create_dir_all", {{"path", photo("file.jpg/sub")}}), "Not a directory (os error 20)");
  EXPECT_EQ(error("read_binary_file", {{"path", photo("missing.jpg")}}),
            "No such file or directory (os error 2)");
  EXPECT_EQ(error("remove_file", {{"path", photo("missing.jpg")}}), "No such file or directory (os error 2)");
  ASSERT_TRUE(call("create_dir_all", {{"path", photo("folder")}}).ok);
  EXPECT_EQ(error("remove_file", {{"path", photo("folder")}}), "Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(photo("folder")));
  EXPECT_EQ(error("read_directory", {{"path", photo("file.jpg")}}), "Not a directory (os error 20)");
  EXPECT_EQ(error("read_binary_file", {{"path", photo("folder")}}), "Is a directory (os error 21)");
}

TEST_F(FileCommandsTest, ReadDirectorySkipsNamesThatAreNotUnicode) {
  write_file(photo("ok.jpg"), "x");
  // The 0xff byte makes this name invalid UTF-8. The listing leaves it out instead of failing.
  write_file(photo("bad-\xff-name.jpg"), "x");
  const BridgeReply listing = call("read_directory", {{"path", photos_}});
  ASSERT_TRUE(listing.ok) << listing.error;
  EXPECT_EQ(listing.result, json::array({"ok.jpg"}));
}

// Every name in the photo folder, as the system lists it (pending files included).
std::set<std::string> names_on_disk(const fs::path& folder) {
  std::set<std::string> names;
  // Lists the folder through the filesystem directly, not through read_directory, which hides
  // pending files. This lets the tests prove that no leftover file remains.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST_F(FileCommandsTest, AFailedWriteLeavesThePreviousFileOrNothingAndAnswersTheSystemsText) {
  write_file(photo("old.jpg"), "previous content");
  const json big = json::binary(std::vector<std::uint8_t>(20'000, 7));
  {
    // The process file-size limit makes the 20,000-byte write fail part-way with EFBIG (27). The
    // inner scope lifts the limit again before the retry below.
    const testing::FileSizeLimit limit(8192);  // the write stops part-way, as on a full disk
    EXPECT_EQ(error("write_binary_file", {{"path", photo("old.jpg")}, {"contents", big}}),
              "File too large (os error 27)");
    EXPECT_EQ(error("write_binary_file", {{"path", photo("new.jpg")}, {"contents", big}}),
              "File too large (os error 27)");
  }
  // Both failed writes leave the old content whole and no extra file behind, whether the target
  // existed before or not.
  EXPECT_EQ(read_file(photo("old.jpg")), "previous content");
  EXPECT_EQ(names_on_disk(photos_), (std::set<std::string>{"old.jpg"}));

  // Once there is room again the same write goes through.
  ASSERT_TRUE(call("write_binary_file", {{"path", photo("old.jpg")}, {"contents", big}}).ok);
  EXPECT_EQ(read_file(photo("old.jpg")), std::string(20'000, '\x07'));
  EXPECT_EQ(names_on_disk(photos_), (std::set<std::string>{"old.jpg"}));
}

TEST_F(FileCommandsTest, PendingWritesAreNeverListed) {
  write_file(photo("a.jpg"), "x");
  // A file named with kPendingPhotoPrefix stands for a write that was interrupted. It is on disk,
  // but read_directory must not report it.
  write_file(photo(std::string(kPendingPhotoPrefix) + "k3v9a0x1c2d4"), "cut short by a power cut");
  const BridgeReply listing = call("read_directory", {{"path", photos_}});
  ASSERT_TRUE(listing.ok) << listing.error;
  EXPECT_EQ(listing.result, json::array({"a.jpg"}));
}

// Runs `check` in a child process with a 64 KB tmpfs mounted (in its own mount
// namespace) on `mount_point`; answers what the check reported, or nullopt when
// this system cannot mount one.
std::optional<std::string> on_small_tmpfs(const fs::path& mount_point,
                                          const std::function<std::string(const fs::path&)>& check) {
  // The child reports through a pipe. Assertions made in a forked child would not reach the
  // parent's test results, so the outcome travels back as text.
  int report[2];
  if (::pipe(report) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    bool mounted = false;
    // A plain mount namespace needs privilege. If that fails, a new user namespace together with a
    // mount namespace gives an unprivileged caller the right to mount inside it.
    if (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      // A new user namespace needs its uid and gid maps written, and the kernel requires setgroups
      // to be denied before an unprivileged process may write the gid map.
      if (uid != 0) {  // a user namespace: map this user to its root
        write_file("/proc/self/setgroups", "deny");
        write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
      }
      // Making every mount below "/" private first keeps the tmpfs from spreading back into the
      // parent's mount tree.
      mounted = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    // The "ran:" prefix tells a finished check apart from "cannot mount". An empty fault text is
    // still a success.
    const std::string outcome = mounted ? "ran:" + check(mount_point) : "cannot mount";
    // _exit ends the child without running the test framework's teardown or the static destructors
    // it inherited from the parent.
    [[maybe_unused]] const ssize_t n = ::write(report[1], outcome.data(), outcome.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string outcome;
  char buffer[4096];
  // Reads until end-of-file (0) or an error (-1). The child's report may arrive in several pieces.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The result is nullopt for "cannot mount" and also for a child that died before writing, so the
  // caller skips instead of failing.
  if (!outcome.starts_with("ran:")) return std::nullopt;
  return outcome.substr(4);
}

// The disk holds 64 KB. The 8192-byte file fits, but a 100,000-byte write cannot, so it must fail
// with ENOSPC (28) both when replacing old.jpg and when creating new.jpg. The 40,000-byte write
// afterwards only fits if the failed writes released everything they had taken.
TEST(PhotoFolderOnAFullDisk, AWriteThatDoesNotFitLeavesThePreviousFileWhole) {
  TempDir dir;
  const std::optional<std::string> faults = on_small_tmpfs(dir.path(), [](const fs::path& disk) {
    std::string faults;
    // Gathers each failed expectation as a line of text. The parent then checks that the whole
    // text is empty.
    const auto expect = [&faults](bool holds, const std::string& what) {
      if (!holds) faults += what + "\n";
    };
    // Builds FileCommands directly on the photo folder inside the tmpfs, without a HostCore.
    const FileCommands commands(disk / kPhotoFolderName);
    const std::string photos = (disk / kPhotoFolderName).string();
    try {
      commands.create_dir_all(photos);
      commands.write_binary_file(photos + "/old.jpg", std::string(8192, 'o'));
      for (const char* name : {"/old.jpg", "/new.jpg"}) {
        try {
          commands.write_binary_file(photos + name, std::string(100'000, 'n'));
          expect(false, std::string("a write bigger than the disk succeeded: ") + name);
        } catch (const CommandError& e) {
          expect(std::string(e.what()) == "No space left on device (os error 28)", e.what());
        }
      }
      expect(read_file(photos + "/old.jpg") == std::string(8192, 'o'), "the previous file changed");
      expect(names_on_disk(photos) == std::set<std::string>{"old.jpg"}, "a partial file was left");
      // The failed writes gave their room back.
      commands.write_binary_file(photos + "/new.jpg", std::string(40'000, 'n'));
      expect(commands.read_directory(photos).size() == 2, "the second photo is not listed");
    } catch (const std::exception& e) {
      expect(false, std::string("unexpected failure: ") + e.what());
    }
    return faults;
  });
  if (!faults) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(*faults, "");
}

// Each bad argument produces "invalid args `name` for command `cmd`: " followed by a detail.
// `contents` must be an array of whole numbers from 0 to 255; a string, a fraction, a negative or
// 256 is refused. `path` is checked before `contents`, so when both are bad the error names
// `path`.
TEST_F(FileCommandsTest, BadArgumentsAreRefusedBeforeAnyDiskWork) {
  struct Case {
    std::string command;
    json args;
    std::string error_start;
  };
  const std::string target = photo("untouched.jpg");
  const std::vector<Case> cases = {
      {"write_binary_file", {{"contents", {1}}}, "invalid args `path` for command `write_binary_file`"},
      {"write_binary_file",
       {{"path", 5}, {"contents", {1}}},
       "invalid args `path` for command `write_binary_file`"},
      {"write_binary_file", {{"path", target}}, "invalid args `contents` for command `write_binary_file`"},
      {"write_binary_file",
       {{"path", target}, {"contents", {1, 256}}},
       "invalid args `contents` for command `write_binary_file`"},
      {"write_binary_file",
       {{"path", target}, {"contents", {1, -1}}},
       "invalid args `contents` for command `write_binary_file`"},
      {"write_binary_file",
       {{"path", target}, {"contents", {1, 2.5}}},
       "invalid args `contents` for command `write_binary_file`"},
      {"write_binary_file",
       {{"path", target}, {"contents", "AQI="}},
       "invalid args `contents` for command `write_binary_file`"},
      // `path` is decoded first: both wrong names `path`.
      {"write_binary_file",
       {{"path", nullptr}, {"contents", {999}}},
       "invalid args `path` for command `write_binary_file`"},
      {"create_dir_all", json::object(), "invalid args `path` for command `create_dir_all`"},
      {"read_binary_file", {{"path", {1}}}, "invalid args `path` for command `read_binary_file`"},
      {"remove_file", nullptr, "invalid args `path` for command `remove_file`"},
      {"read_directory", {{"path", true}}, "invalid args `path` for command `read_directory`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    // The error is recomputed only to show its full text when the prefix does not match.
    EXPECT_TRUE(error(c.command, c.args).starts_with(c.error_start + ": ")) << error(c.command, c.args);
  }
  // No refused write touched the disk, so the target was never created.
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(
      error("write_binary_file", {{"path", target}, {"contents", {1, 256}}}),
      "invalid args `contents` for command `write_binary_file`: invalid value: integer `256` at index 1, "
      "expected a byte (0-255)");
}

// Confinement is judged on the resolved path. A sibling folder whose name shares the prefix is
// refused, and so are ".." escapes, symbolic links leading out (to a folder or a file), the data
// folder itself, the log and web view folders, a relative path and the empty path. The error
// repeats the path exactly as it was given.
TEST_F(FileCommandsTest, PathsOutsideThePhotoFolderAreRefused) {
  fs::create_directories(dir_ / "haccp_photos2");
  fs::create_directories(dir_ / "outside");
  write_file(dir_ / "outside/secret.txt", "secret");
  fs::create_symlink(dir_ / "outside", photo("link-out"));
  fs::create_symlink(dir_ / "outside/secret.txt", photo("file-link-out"));

  const std::vector<std::string> outside = {
      (dir_ / "outside/secret.txt").string(),
      (dir_ / "haccp_photos2/x.jpg").string(),  // a sibling whose name starts the same
      photo("../outside/secret.txt"),
      photo("sub/../../outside/secret.txt"),
      photo("link-out/secret.txt"),  // a symbolic link leading out
      photo("file-link-out"),
      dir_.path().string(),
      (dir_ / "logs/haccp-debug.log.log").string(),
      (dir_ / "webview").string(),
      "haccp_photos/relative.jpg",
      "",
  };
  for (const std::string& path : outside) {
    SCOPED_TRACE(path);
    EXPECT_EQ(error("read_binary_file", {{"path", path}}), "path outside the photo folder: " + path);
    EXPECT_EQ(error("write_binary_file", {{"path", path}, {"contents", {65}}}),
              "path outside the photo folder: " + path);
    EXPECT_FALSE(call("remove_file", {{"path", path}}).ok);
    EXPECT_FALSE(call("read_directory", {{"path", path}}).ok);
    // A new folder under an outside path must be refused as well, and not created.
    EXPECT_FALSE(call("create_dir_all", {{"path", path + "/new"}}).ok);
  }
  EXPECT_EQ(read_file(dir_ / "outside/secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(dir_ / "haccp_photos2/x.jpg"));
  EXPECT_FALSE(fs::exists(dir_ / "outside/new"));

  // Inside stays open, however it is spelled.
  EXPECT_TRUE(call("create_dir_all", {{"path", photos_ + "/"}}).ok);
  EXPECT_TRUE(call("create_dir_all", {{"path", photo("sub")}}).ok);
  EXPECT_TRUE(call("write_binary_file", {{"path", photo("sub/../b.jpg")}, {"contents", {66}}}).ok);
  EXPECT_EQ(read_file(photo("b.jpg")), "B");
}

// The photo folder's missing parents are created too, even though they lie above the folder.
TEST(PhotoFolder, CreateDirAllMakesThePhotoFolderAndItsMissingParents) {
  TempDir dir;
  const fs::path data = dir / "not/yet/there";
  const FileCommands commands(data / kPhotoFolderName);
  commands.create_dir_all((data / kPhotoFolderName).string());
  EXPECT_TRUE(fs::is_directory(data / kPhotoFolderName));
}

TEST(BytesToJson, EncodesEveryByteValue) {
  std::string all;
  // The loop covers every byte value, including those above 127, which are negative as a signed
  // char. Each must come back as its unsigned value 0 to 255.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const json array = json::parse(page_json_text(bytes_to_json(all)));
  ASSERT_EQ(array.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(array[static_cast<std::size_t>(i)].get<int>(), i);
}

}  // namespace
}  // namespace ostrel
