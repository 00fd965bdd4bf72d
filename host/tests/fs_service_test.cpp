/*
 * Exercises the "plugin:fs|" commands that FsService registers on a Dispatcher, called the way a
 * page calls them. Reads and mkdir are allowed inside the application folders, except the web
 * view's data. Anything else is answered with "forbidden path: ", and a relative path is refused
 * unless a base folder is given. Line readers are resources handed out by id. They are closed when
 * they reach the end, when more than kMaxOpenReaders are open (least recently used first), or when
 * left idle for kReaderIdleLimit on the clock FsService was given.
 */
#include "core/fs_service.h"

#include <gtest/gtest.h>

#include "core/page_json.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempDir;
using testing::write_file;

class FsServiceTest : public ::testing::Test {
 protected:
  // paths_ is declared before service_, so it is ready when service_ is built from it. dispatcher_
  // already exists by the time the constructor body registers the commands on it.
  FsServiceTest() : paths_(AppPaths::resolve(dir_ / "app")), service_(paths_) {
    service_.register_commands(dispatcher_);
    fs::create_directories(paths_.log_dir);
    fs::create_directories(paths_.webview_data_dir);
    // The log mixes "\r\n" and "\n". read_text_file returns it unchanged, while the line reader
    // gives back lines without their endings.
    write_file(paths_.log_dir / "haccp-debug.log.log", "line 1\r\nline 2\n");
    write_file(paths_.webview_data_dir / "profile.db", "private");
    write_file(dir_ / "outside.txt", "outside");
  }
  BridgeReply call(const std::string& command, const json& args) {
    return dispatcher_.call_from_page("plugin:fs|" + command, args);
  }

  TempDir dir_;
  AppPaths paths_;
  FsService service_;
  Dispatcher dispatcher_;
};

TEST_F(FsServiceTest, ReadsInsideTheApplicationFoldersOnly) {
  const std::string log = (paths_.log_dir / "haccp-debug.log.log").string();
  EXPECT_EQ(call("read_text_file", {{"path", log}}).result, "line 1\r\nline 2\n");
  // The raw bytes come back as a number array that starts with the codes of "l" and "i".
  EXPECT_EQ(page_json_text(call("read_file", {{"path", log}}).result).substr(0, 9), "[108,105,");
  EXPECT_EQ(call("exists", {{"path", log}}).result, true);
  EXPECT_EQ(call("exists", {{"path", "haccp-debug.log.log"}, {"options", {{"baseDir", 17}}}}).result, true);
  // A missing path inside an allowed folder answers false rather than an error.
  EXPECT_EQ(call("exists", {{"path", (paths_.data_dir / "nothing").string()}}).result, false);

  const std::vector<std::string> forbidden = {
      (dir_ / "outside.txt").string(),
      (paths_.data_dir / "../outside.txt").string(),
      (paths_.webview_data_dir / "profile.db").string(),  // the web view's profile stays private
      "/etc/passwd",
  };
  for (const std::string& path : forbidden) {
    SCOPED_TRACE(path);
    for (const char* command :
         {"read_text_file", "read_file", "exists", "read_dir", "read_text_file_lines"}) {
      const BridgeReply reply = call(command, {{"path", path}});
      EXPECT_FALSE(reply.ok);
      EXPECT_TRUE(reply.error.starts_with("forbidden path: ")) << reply.error;
    }
  }
  // A relative path without a base folder gets its own error, distinct from "forbidden path: ".
  EXPECT_EQ(call("read_file", {{"path", "relative.txt"}}).error, "path must be absolute: relative.txt");
}

TEST_F(FsServiceTest, DirectoryListingLinesAndMkdir) {
  const std::string photos = (paths_.data_dir / "haccp_photos").string();
  EXPECT_TRUE(call("mkdir", {{"path", photos}}).ok);
  // A plain mkdir on an existing folder fails with EEXIST. The recursive option creates the
  // missing parents, but only inside the allowed folders.
  EXPECT_EQ(call("mkdir", {{"path", photos}}).error, "File exists (os error 17)");
  EXPECT_TRUE(call("mkdir", {{"path", photos + "/a/b"}, {"options", {{"recursive", true}}}}).ok);
  EXPECT_FALSE(call("mkdir", {{"path", (dir_ / "escape").string()}, {"options", {{"recursive", true}}}}).ok);
  EXPECT_FALSE(fs::exists(dir_ / "escape"));

  EXPECT_EQ(call("read_dir", {{"path", photos}}).result,
            json::parse(R"([{"name":"a","isDirectory":true,"isFile":false,"isSymlink":false}])"));

  const BridgeReply rid =
      call("read_text_file_lines", {{"path", (paths_.log_dir / "haccp-debug.log.log").string()}});
  ASSERT_TRUE(rid.ok) << rid.error;
  // Each "next" call returns one line with done false. The call after the last line returns a null
  // line with done true and closes the reader, so the id stops working.
  const json next = {{"rid", rid.result}};
  EXPECT_EQ(call("read_text_file_lines_next", next).result, json({{"line", "line 1"}, {"done", false}}));
  EXPECT_EQ(call("read_text_file_lines_next", next).result, json({{"line", "line 2"}, {"done", false}}));
  EXPECT_EQ(call("read_text_file_lines_next", next).result, json({{"line", nullptr}, {"done", true}}));
  EXPECT_FALSE(call("read_text_file_lines_next", next).ok);  // closed at the end
}

std::size_t open_descriptors() {
  // Counts this process's open descriptors through /proc. The count includes the one the iterator
  // itself holds, and since `before` is taken the same way, that one cancels out.
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(FsServiceTest, LineReadersLeftBeforeTheEndAreClosedNotLeaked) {
  const json log = {{"path", (paths_.log_dir / "haccp-debug.log.log").string()}};
  const std::size_t before = open_descriptors();
  std::vector<json> rids;
  // Opens 2000 readers and leaves each after one line. Without eviction this would hold 2000
  // descriptors.
  for (int i = 0; i < 2000; ++i) {
    const BridgeReply rid = call("read_text_file_lines", log);
    ASSERT_TRUE(rid.ok) << i << ": " << rid.error;
    rids.push_back(rid.result);
    ASSERT_TRUE(call("read_text_file_lines_next", {{"rid", rid.result}}).ok);  // one line, then left
  }
  EXPECT_LE(open_descriptors(), before + kMaxOpenReaders);
  // The least recently used went first; the newest still read on.
  EXPECT_EQ(call("read_text_file_lines_next", {{"rid", rids.front()}}).error,
            "resource not found: " + rids.front().dump());
  EXPECT_EQ(call("read_text_file_lines_next", {{"rid", rids.back()}}).result,
            json({{"line", "line 2"}, {"done", false}}));
}

TEST(FsServiceReaders, AReaderIdleLongerThanTheLimitIsClosed) {
  TempDir dir;
  const AppPaths paths = AppPaths::resolve(dir.path());
  fs::create_directories(paths.data_dir);
  write_file(paths.data_dir / "lines.txt", "a\nb\nc\n");
  auto now = std::chrono::steady_clock::now();
  // The injected clock returns the local `now`, so the test moves time forward without waiting.
  FsService service(paths, [&now] { return now; });
  Dispatcher dispatcher;
  service.register_commands(dispatcher);
  const auto call = [&](const std::string& command, const json& args) {
    return dispatcher.call_from_page("plugin:fs|" + command, args);
  };
  const json file = {{"path", (paths.data_dir / "lines.txt").string()}};
  const json busy = {{"rid", call("read_text_file_lines", file).result}};
  const json idle = {{"rid", call("read_text_file_lines", file).result}};

  now += kReaderIdleLimit - std::chrono::seconds(1);
  EXPECT_EQ(call("read_text_file_lines_next", busy).result, json({{"line", "a"}, {"done", false}}));
  // `idle` has now gone the whole limit unused and is closed. `busy` was used one second before
  // that point, which reset its own idle time.
  now += std::chrono::seconds(1);  // `idle` untouched for the whole limit, `busy` used a second ago
  EXPECT_EQ(call("read_text_file_lines_next", idle).error, "resource not found: " + idle["rid"].dump());
  EXPECT_EQ(call("read_text_file_lines_next", busy).result, json({{"line", "b"}, {"done", false}}));
}

}  // namespace
}  // namespace ostrel
