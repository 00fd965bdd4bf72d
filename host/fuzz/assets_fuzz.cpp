// Asset lookup by a requested path, as the window's scheme and serve mode pass it.
// Checks: every request is answered with an entry of the table, whole and with
// the MIME type of the entry served, an existing entry by itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/asset_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ostrel::fuzz::AssetTable table({
      {"/index.html", "<!doctype html><html><head></head><body></body></html>"},
      {"/assets/index-3f2a.js", "console.log(1)"},
      {"/assets/index-9c1d.css", "body{}"},
      {"/images/logo.png", "PNG"},
      {"/aide/index.html", "<p>aide</p>"},
      {"/mentions.html", "<p>mentions</p>"},
      {"/fonts/Inter.woff2", "wOF2"},
  });
  static const ostrel::AssetStore store(table.entries(), [](std::string_view) {});
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const ostrel::ServedAsset asset = store.serve(request);  // never throws while /index.html is there
  bool known = false;
  for (const auto& [path, body] : table.assets()) {
    if (path == asset.path) {
      known = true;
      if (asset.body != body || asset.mime != ostrel::mime_type_for(path)) __builtin_trap();
    }
    if (request == path && asset.path != path) __builtin_trap();
  }
  if (!known) __builtin_trap();
  ostrel::mime_type_for(request);
  return 0;
}
