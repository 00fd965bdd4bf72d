#pragma once
// Confinement of page-supplied paths to the host's own folders. Paths are
// compared in canonical form: ".." and symbolic links of the existing part
// are resolved first, so neither can lead out of a folder.

#include <filesystem>
#include <optional>
#include <vector>

namespace ostrel {

/// The canonical form of `path` (its missing tail kept as written, normalised),
/// or nullopt when it cannot be determined.
std::optional<std::filesystem::path> canonical_form(const std::filesystem::path& path);

/// True when `path` is `folder` or lies inside it, both taken in canonical form.
bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder);

/// Folders a path may be in, minus folders it may not be in.
struct FolderScope {
  std::vector<std::filesystem::path> allowed;
  std::vector<std::filesystem::path> denied;

  bool permits(const std::filesystem::path& path) const;
};

}  // namespace ostrel
