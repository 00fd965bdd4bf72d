// The window's pure rules: which addresses stay in the app, and download names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/gtk/app_uri.h"
#include "platform/gtk/download_names.h"

namespace ostrel::gtk {
namespace {

// The origin must match exactly, but the scheme and host match in any case, as the fourth address
// shows. A look-alike host, an explicit port, another scheme, an empty text or a bare scheme are
// all outside.
TEST(AppUri, OnlyTheAppOriginIsTheApp) {
  for (const char* uri : {"ostrel://localhost", "ostrel://localhost/", "ostrel://localhost/index.html?x=1",
                          "OSTREL://LOCALHOST/images/logo.png", "ostrel://localhost#top"}) {
    EXPECT_TRUE(is_app_uri(uri)) << uri;
  }
  for (const char* uri : {"ostrel://localhost.example.com/", "ostrel://localhost:8080/", "ostrel://other/",
                          "https://localhost/", "file:///etc/passwd", "", "ostrel:"}) {
    EXPECT_FALSE(is_app_uri(uri)) << uri;
  }
}

TEST(AppUri, NavigationsStayInTheAppOrGoToTheSystem) {
  using enum NavigationVerdict;
  // Each case is (address, user gesture, verdict). Outside addresses reach the system only after a
  // gesture, so the same https address without one is refused. A blob belongs to the app only when
  // its inner origin is the app's.
  const std::tuple<const char*, bool, NavigationVerdict> cases[] = {
      {"ostrel://localhost/index.html", false, allow},
      {"about:blank", false, allow},
      {"blob:ostrel://localhost/5f0c", false, allow},
      {"blob:https://example.com/5f0c", true, refuse},
      {"data:text/html,<p>x</p>", false, allow},
      {"https://example.com/", true, open_externally},
      {"HTTP://example.com/", true, open_externally},
      {"mailto:contact@example.com", true, open_externally},
      {"tel:0102030405", true, open_externally},
      {"https://example.com/", false, refuse},  // scripted, not followed by the user
      {"file:///etc/passwd", true, refuse},
      {"ostrel://elsewhere/", true, refuse},
      {"javascript:alert(1)", true, refuse},
  };
  for (const auto& [uri, gesture, verdict] : cases) {
    EXPECT_EQ(classify_navigation(uri, gesture), verdict) << uri << " gesture=" << gesture;
  }
}

// Path parts and control characters are removed, and surrounding spaces and dots are trimmed. A
// name left empty or made only of dots becomes "téléchargement"; for example "../../.bashrc" keeps
// only "bashrc".
TEST(DownloadNames, SuggestedNamesBecomePlainFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"rapport-haccp-du-2024-01-01-au-2024-01-31.pdf", "rapport-haccp-du-2024-01-01-au-2024-01-31.pdf"},
      {"étalonnages.csv", "étalonnages.csv"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"dossier\\photo.jpg", "photo.jpg"},
      {"a\nb\tc.csv", "abc.csv"},
      {"..", "téléchargement"},
      {"", "téléchargement"},
      {"  sauvegarde.zip. ", "sauvegarde.zip"},
  };
  for (const auto& [suggested, expected] : cases)
    EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
}

TEST(DownloadNames, NumberGoesBeforeTheExtension) {
  // Number 0 leaves the name unchanged, and a name without a dot gets the number at its end.
  EXPECT_EQ(numbered_name("export.csv", 0), "export.csv");
  EXPECT_EQ(numbered_name("export.csv", 1), "export (1).csv");
  EXPECT_EQ(numbered_name("haccp-backup-2024.zip", 12), "haccp-backup-2024 (12).zip");
  EXPECT_EQ(numbered_name("LISEZMOI", 2), "LISEZMOI (2)");
}

TEST(DownloadNames, ClaimNeverOverwrites) {
  // The process id in the folder name keeps runs going side by side apart.
  const auto folder = std::filesystem::temp_directory_path() / ("ostrel-claim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "export.csv") << "existing";

  EXPECT_EQ(claim_download_path(folder, "export.csv"), folder / "export (1).csv");
  // The second claim of the same name skips "(1)", so a path counts as taken from the moment it is
  // returned, not only once it is written.
  EXPECT_EQ(claim_download_path(folder, "export.csv"), folder / "export (2).csv");
  EXPECT_EQ(claim_download_path(folder, "autre.pdf"), folder / "autre.pdf");
  std::string kept;
  std::ifstream(folder / "export.csv") >> kept;
  EXPECT_EQ(kept, "existing");
  // A missing folder throws instead of being created.
  EXPECT_THROW(claim_download_path(folder / "missing", "x.csv"), std::filesystem::filesystem_error);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ostrel::gtk
