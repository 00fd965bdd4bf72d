#pragma once
// Looks up the page's assets by served path, with the fallbacks
// path → path.html → path/index.html → /index.html.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/asset_table.h"
#include "core/host_core.h"

namespace ostrel {

/// Receives one debug record per fallback taken.
using DebugSink = std::function<void(std::string_view message)>;

class AssetStore {
 public:
  AssetStore(std::span<const AssetEntry> table, DebugSink debug);

  /// The decompressed asset; throws std::runtime_error when even /index.html is missing.
  ServedAsset serve(std::string_view request_path) const;

 private:
  const AssetEntry* find(std::string_view path) const;

  std::span<const AssetEntry> table_;
  DebugSink debug_;
};

/// MIME type from the file extension ("application/octet-stream" when unknown).
std::string_view mime_type_for(std::string_view path);

/// Decompresses one entry; throws std::runtime_error on a corrupt stream.
std::string decompress_asset(const AssetEntry& entry);

}  // namespace ostrel
