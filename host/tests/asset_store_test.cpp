/*
 * Builds small Brotli-compressed asset tables at test time and checks how AssetStore answers a
 * request path. It follows a fixed chain of fallbacks: the exact path, then the path plus ".html",
 * then the path plus "/index.html", then the top-level "/index.html". Each failed step goes to the
 * debug callback given to the store. The file also checks that decompression gives back the
 * original bytes or throws on a corrupt stream, and how mime_type_for maps a path's extension to a
 * content type.
 */
#include "core/asset_store.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace ostrel {
namespace {

// A small asset table built at test time: {path, content} compressed like the build does.
class TestTable {
 public:
  // Compresses `content` at quality 5 and records an AssetEntry that points into the copies kept
  // here, so the entry stays usable as long as this table lives.
  void add(std::string path, const std::string& content) {
    // The buffer is sized to the encoder's worst case (plus 16 spare bytes), and `size` goes in
    // holding that capacity. The encoder then writes the real compressed length back into it.
    std::string compressed(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
    std::size_t size = compressed.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const uint8_t*>(content.data()), &size,
                          reinterpret_cast<uint8_t*>(compressed.data()));
    compressed.resize(size);
    paths_.push_back(std::move(path));
    blobs_.push_back(std::move(compressed));
    // The entry holds a view of the stored path, a pointer to the stored blob, the compressed
    // length and the original length. The two deques matter here: adding to a deque never moves
    // the elements already in it, so entries added earlier keep pointing at valid bytes.
    entries_.push_back({paths_.back(), reinterpret_cast<const unsigned char*>(blobs_.back().data()),
                        blobs_.back().size(), content.size()});
  }
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::deque<std::string> paths_;  // stable addresses for the string_views
  // Like paths_, blobs_ must keep each element's address stable, because every entry points at its
  // blob's bytes.
  std::deque<std::string> blobs_;
  std::vector<AssetEntry> entries_;
};

class AssetStoreTest : public ::testing::Test {
 protected:
  // A nested "/reports/index.html" sits next to the top-level one, so the tests can show which
  // index a fallback picks.
  AssetStoreTest() {
    table_.add("/index.html", "<html>top</html>");
    table_.add("/reports/index.html", "<html>reports</html>");
    table_.add("/about.html", "<html>about</html>");
    // An eight-byte PNG header plus 3000 'x' bytes gives the 3008-byte body that the decompression
    // test expects.
    table_.add("/images/logo.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'x'));
  }
  AssetStore store() {
    // Each call builds a fresh store over the same table. Its debug callback appends every message
    // to debug_, which the fallback test then reads.
    return AssetStore(table_.entries(), [this](std::string_view m) { debug_.emplace_back(m); });
  }

  TestTable table_;
  std::vector<std::string> debug_;
};

TEST_F(AssetStoreTest, ServesEachPathThroughTheFirstMatchingFallback) {
  struct Case {
    std::string request, served, body;
  };
  // An empty expected body means only the chosen path is checked; the logo's binary body is
  // checked in the next test.
  const std::vector<Case> cases = {
      {"/images/logo.png", "/images/logo.png", ""},
      {"/about", "/about.html", "<html>about</html>"},
      {"/reports", "/reports/index.html", "<html>reports</html>"},  // before the top-level index
      {"/reports/", "/reports/index.html", "<html>reports</html>"},
      {"/", "/index.html", "<html>top</html>"},
      {"/images/missing.png", "/index.html", "<html>top</html>"},
      {"/deep/unknown/route", "/index.html", "<html>top</html>"},
  };
  const AssetStore assets = store();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const ServedAsset asset = assets.serve(c.request);
    EXPECT_EQ(asset.path, c.served);
    if (!c.body.empty()) {
      EXPECT_EQ(asset.body, c.body);
    }
  }
}

TEST_F(AssetStoreTest, DecompressesToTheOriginalBytesWithTheirMimeType) {
  const ServedAsset logo = store().serve("/images/logo.png");
  EXPECT_EQ(logo.mime, "image/png");
  EXPECT_EQ(logo.body.size(), 3008u);
  EXPECT_EQ(logo.body.substr(0, 4), "\x89PNG");
  EXPECT_EQ(store().serve("/index.html").mime, "text/html; charset=utf-8");
}

TEST_F(AssetStoreTest, EachFallbackLeavesADebugRecordNamingMissingPathAndNextAttempt) {
  store().serve("/images/missing.png");
  // "/images/missing.png" runs through all three fallbacks, so three records appear, each naming
  // the path that failed and the next one tried. An exact hit leaves no record at all.
  ASSERT_EQ(debug_.size(), 3u);
  EXPECT_EQ(debug_[0], "asset not found: /images/missing.png, falling back to /images/missing.png.html");
  EXPECT_EQ(debug_[1],
            "asset not found: /images/missing.png.html, falling back to /images/missing.png/index.html");
  EXPECT_EQ(debug_[2], "asset not found: /images/missing.png/index.html, falling back to /index.html");

  debug_.clear();
  store().serve("/images/logo.png");
  EXPECT_TRUE(debug_.empty());
}

// With no "/index.html" in the table the last fallback has nowhere to go. The store then throws
// and names only the original request. A null debug callback is accepted.
TEST(AssetStoreWithoutIndex, MissingIndexIsAnError) {
  TestTable table;
  table.add("/app.js", "x");
  const AssetStore assets(table.entries(), nullptr);
  EXPECT_EQ(assets.serve("/app.js").body, "x");
  try {
    assets.serve("/nothing");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "asset not found: /nothing");
  }
}

TEST(AssetStoreWithoutIndex, CorruptStreamIsAnErrorNotGarbage) {
  const unsigned char junk[] = {1, 2, 3, 4};
  // Four junk bytes stand in for a stream that is meant to expand to 10 bytes. Decompression must
  // throw rather than return whatever it produced.
  const AssetEntry entry{"/index.html", junk, sizeof junk, 10};
  EXPECT_THROW(decompress_asset(entry), std::runtime_error);
}

TEST(MimeType, ByExtension) {
  // "PHOTO.JPG" shows the extension match ignores case. "/dir.d/file" shows that a dot in a folder
  // name does not count as an extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/index-abc.css", "text/css; charset=utf-8"},
      {"/icon.svg", "image/svg+xml"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/images/PHOTO.JPG", "image/jpeg"},
      {"/sounds/alarm.mp3", "audio/mpeg"},
      {"/index.txt", "text/plain; charset=utf-8"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
  };
  for (const auto& [path, mime] : cases) EXPECT_EQ(mime_type_for(path), mime) << path;
}

}  // namespace
}  // namespace ostrel
