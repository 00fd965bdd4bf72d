/*
 * Checks the path commands and functions: resolve_directory and join through HostCore::invoke, the
 * other commands through a Dispatcher with only the path service registered, and join_paths,
 * normalize_path, resolve_paths and the name-part functions called directly. It also checks the
 * folders AppPaths::resolve chooses, both when given a data folder and when reading XDG variables
 * and HOME.
 */
#include "core/path_service.h"

#include <gtest/gtest.h>

#include "core/asset_table.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

using nlohmann::json;
using testing::TempDir;

TEST(PathService, ResolveDirectory14IsTheDataFolderAndJoinBuildsThePhotoPath) {
  TempDir dir;
  const auto core = HostCore::start(AppPaths::resolve(dir.path()), {});
  // Directory number 14 is the data folder, which is dir itself because it was given as the data
  // folder.
  const BridgeReply data = core->invoke("plugin:path|resolve_directory", {{"directory", 14}});
  ASSERT_TRUE(data.ok) << data.error;
  EXPECT_EQ(data.result, dir.path().string());

  const BridgeReply photos =
      core->invoke("plugin:path|join", {{"paths", {data.result, "haccp_photos", "photo-1.jpg"}}});
  ASSERT_TRUE(photos.ok) << photos.error;
  // The joined result is the data folder followed by the photo folder and the file name.
  EXPECT_EQ(photos.result, dir.path().string() + "/haccp_photos/photo-1.jpg");

  // A directory number with no meaning is refused.
  const BridgeReply unknown = core->invoke("plugin:path|resolve_directory", {{"directory", 99}});
  EXPECT_FALSE(unknown.ok);
  // The type check is strict: the string "14" is not turned into a number, and the error names the
  // argument, the command, the value found and the type expected.
  EXPECT_EQ(
      core->invoke("plugin:path|resolve_directory", {{"directory", "14"}}).error,
      "invalid args `directory` for command `resolve_directory`: invalid type: string \"14\", expected an "
      "integer");
}

TEST(PathService, JoinAndNormalize) {
  // Worked example: {"a", "../.."} joins to "a/../..". The first ".." removes "a" and the second
  // is kept, giving "..". Empty parts and extra slashes disappear, and no parts at all give ".".
  const std::vector<std::pair<std::vector<std::string>, std::string>> joins = {
      {{"/data", "haccp_photos", "a.jpg"}, "/data/haccp_photos/a.jpg"},
      {{"/data/", "/haccp_photos/"}, "/data/haccp_photos"},
      {{"a", "", "b"}, "a/b"},
      {{"/a", "..", "b"}, "/b"},
      {{"a", "../.."}, ".."},
      {{}, "."},
  };
  for (const auto& [parts, expected] : joins) EXPECT_EQ(join_paths(parts), expected);

  // A ".." at the root is dropped ("/../a" becomes "/a"), "." parts and a trailing slash go, an
  // empty path becomes ".", and a leading ".." in a relative path is kept.
  const std::vector<std::pair<std::string, std::string>> normals = {
      {"/foo/bar//baz/asdf/quux/..", "/foo/bar/baz/asdf"},
      {"/../a", "/a"},
      {"./a/./b/", "a/b"},
      {"", "."},
      {"/", "/"},
      {"../x/../y", "../y"},
  };
  for (const auto& [path, expected] : normals) EXPECT_EQ(normalize_path(path), expected) << path;
}

TEST(PathService, ResolveStartsFromTheWorkingFolderAndRestartsAtAbsoluteParts) {
  const std::string cwd = std::filesystem::current_path().string();
  // Relative parts are added to the working folder.
  EXPECT_EQ(resolve_paths({"a", "b"}), normalize_path(cwd + "/a/b"));
  // "/root/x" starts the path over, and then "../y" replaces "x", giving "/root/y".
  EXPECT_EQ(resolve_paths({"a", "/root/x", "../y"}), "/root/y");
}

TEST(PathService, NameParts) {
  struct Case {
    std::string path;
    std::optional<std::string> base, dir, ext;
  };
  // A trailing slash is ignored, only the last dot starts the extension, a leading dot is not one,
  // a bare name has an empty dirname, and "/" has no parts at all.
  const std::vector<Case> cases = {
      {"/data/haccp_photos/a.jpg", "a.jpg", "/data/haccp_photos", "jpg"},
      {"/data/archive.tar.gz", "archive.tar.gz", "/data", "gz"},
      {"/data/folder/", "folder", "/data", std::nullopt},
      {"/a", "a", "/", std::nullopt},
      {"file", "file", "", std::nullopt},
      {".hidden", ".hidden", "", std::nullopt},
      {"/", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_basename(c.path), c.base);
    EXPECT_EQ(path_dirname(c.path), c.dir);
    EXPECT_EQ(path_extname(c.path), c.ext);
  }
}

TEST(PathService, CommandsAnswerStringsAndErrorTexts) {
  Dispatcher dispatcher;
  // Only the path service is registered, so these calls need no HostCore.
  register_path_service(dispatcher, AppPaths::resolve(std::filesystem::path("/data")));
  // The given extension is removed from the basename.
  EXPECT_EQ(dispatcher.call_from_page("plugin:path|basename", {{"path", "/x/a.jpg"}, {"ext", ".jpg"}}).result,
            "a");
  EXPECT_EQ(dispatcher.call_from_page("plugin:path|is_absolute", {{"path", "/x"}}).result, true);
  EXPECT_EQ(dispatcher.call_from_page("plugin:path|is_absolute", {{"path", "x"}}).result, false);
  // A name with no extension is an error here, not an empty answer.
  EXPECT_EQ(dispatcher.call_from_page("plugin:path|extname", {{"path", "/x/a"}}).error,
            "Could not get path extension");
  // Each element of paths is type-checked, and its error text has the same form as
  // resolve_directory's.
  EXPECT_EQ(dispatcher.call_from_page("plugin:path|join", {{"paths", {"a", 1}}}).error,
            "invalid args `paths` for command `join`: invalid type: integer `1`, expected a string");
}

TEST(AppPathsResolve, DataDirOptionPutsEverythingUnderIt) {
  // The trailing slash is dropped, the config folder is the data folder itself, and the other
  // folders sit below it.
  const AppPaths paths = AppPaths::resolve(std::filesystem::path("/srv/ostrel/"));
  EXPECT_EQ(paths.data_dir, "/srv/ostrel");
  EXPECT_EQ(paths.config_dir, "/srv/ostrel");
  EXPECT_EQ(paths.log_dir, "/srv/ostrel/logs");
  EXPECT_EQ(paths.webview_data_dir, "/srv/ostrel/webview");
  EXPECT_EQ(paths.webview_cache_dir, "/srv/ostrel/webview-cache");
}

TEST(AppPathsResolve, XdgFoldersWithoutTheOption) {
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  // A relative XDG_CACHE_HOME is ignored, so the cache folder falls back to HOME/.cache, as the
  // last check below shows.
  setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  setenv("HOME", "/home/cook", 1);
  const AppPaths paths = AppPaths::resolve(std::nullopt);
  EXPECT_EQ(paths.data_dir, "/x/data/com.ostrel");
  EXPECT_EQ(paths.config_dir, "/x/config/com.ostrel");
  EXPECT_EQ(paths.log_dir, "/x/data/com.ostrel/logs");
  EXPECT_EQ(paths.webview_data_dir, "/x/data/com.ostrel/webview");
  EXPECT_EQ(paths.webview_cache_dir, "/home/cook/.cache/com.ostrel/webview");
  // With the XDG variables gone, data and config fall back to HOME/.local/share and HOME/.config.
  // HOME and XDG_CACHE_HOME stay set for the rest of the process.
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(AppPaths::resolve(std::nullopt).data_dir, "/home/cook/.local/share/com.ostrel");
  EXPECT_EQ(AppPaths::resolve(std::nullopt).config_dir, "/home/cook/.config/com.ostrel");
}

}  // namespace
}  // namespace ostrel
