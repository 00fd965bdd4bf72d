/*
 * Serves the page's embedded assets from a table of Brotli-compressed entries. serve normalises
 * the request path, tries a fixed chain of candidate paths against the table by linear search, and
 * returns the first hit decompressed, with a MIME type from its extension. Each fallback taken is
 * reported to the debug sink when one is set. decompress_asset and mime_type_for are free
 * functions that can also be called on their own.
 */
#include "core/asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ostrel {

AssetStore::AssetStore(std::span<const AssetEntry> table, DebugSink debug)
    : table_(table), debug_(std::move(debug)) {}

const AssetEntry* AssetStore::find(std::string_view path) const {
  // The first entry whose path matches exactly, byte for byte and case-sensitive, wins.
  const auto it =
      std::find_if(table_.begin(), table_.end(), [&](const AssetEntry& entry) { return entry.path == path; });
  return it == table_.end() ? nullptr : &*it;
}

ServedAsset AssetStore::serve(std::string_view request_path) const {
  // "/" and "/dir/" name the folder: its trailing slash is not part of the key.
  std::string path(request_path);
  while (!path.empty() && path.back() == '/') path.pop_back();
  // "about/" becomes "about" and then "/about"; "/" and "" both end up empty.
  if (!path.empty() && path.front() != '/') path.insert(path.begin(), '/');

  // For "/about" the order is "/about", "/about.html", "/about/index.html", and finally
  // "/index.html" for any path.
  std::vector<std::string> attempts = {path, path + ".html", path + "/index.html", "/index.html"};
  // For the root, the two attempts left are "/index.html" (built from "" + "/index.html") and
  // "/index.html" again.
  if (path.empty()) attempts.erase(attempts.begin(), attempts.begin() + 2);  // the root is its index.html
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    if (const AssetEntry* entry = find(attempts[i])) {
      return {std::string(entry->path), std::string(mime_type_for(entry->path)), decompress_asset(*entry)};
    }
    // A miss is reported only when another attempt follows; the last miss leads straight to the
    // throw below.
    if (i + 1 < attempts.size() && debug_) {
      debug_("asset not found: " + attempts[i] + ", falling back to " + attempts[i + 1]);
    }
  }
  throw std::runtime_error("asset not found: " + std::string(request_path));
}

std::string decompress_asset(const AssetEntry& entry) {
  // The buffer is sized to the recorded original size; the decoder gets that capacity through size
  // and writes back the number of bytes it actually produced.
  std::string body(entry.original_size, '\0');
  std::size_t size = body.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(entry.compressed_size, entry.compressed, &size,
                                                             reinterpret_cast<uint8_t*>(body.data()));
  // Both a decoding failure and a stream that decodes to a length other than the recorded one
  // count as corrupt.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != entry.original_size) {
    throw std::runtime_error("corrupt asset: " + std::string(entry.path));
  }
  return body;
}

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"txt", "text/plain; charset=utf-8"},
      {"xml", "application/xml"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"ico", "image/vnd.microsoft.icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"mp3", "audio/mpeg"},
      {"wav", "audio/wav"},
      {"ogg", "audio/ogg"},
      {"wasm", "application/wasm"},
      {"pdf", "application/pdf"},
  };
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // No dot at all, or a dot only in a folder name as in "/v1.2/app", gives the generic type.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(path.substr(dot + 1));
  // Lowercased first, so "/LOGO.PNG" maps to image/png.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [ext, type] : kTypes) {
    if (ext == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace ostrel
