#pragma once
// Confinement of page-supplied paths to the host's own folders. Paths are
// compared in canonical form: ".." and symbolic links of the existing part
// are resolved first, so neither can lead out of a folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ostrel {

/// Why the page's `path` cannot name a file, or nullopt when it can. Checked
/// before anything else: the system reads a path only up to a NUL, so the
/// rest of the text must never count for less than it does in the checks.
/// Refused: a path longer than PATH_MAX or with a name longer than NAME_MAX
/// (the system's "File name too long" text), any control character (a NUL
/// included), text that is not UTF-8.
std::optional<std::string> path_text_fault(std::string_view path);

/// The canonical form of `path` (its missing tail kept as written, normalised),
/// or nullopt when it cannot be determined.
std::optional<std::filesystem::path> canonical_form(const std::filesystem::path& path);
/// The same, with the system's reason when it cannot be determined (ELOOP for a link loop).
std::optional<std::filesystem::path> canonical_form(const std::filesystem::path& path, std::error_code& ec);

/// True when `path` is `folder` or lies inside it, both taken in canonical form.
bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder);

/// Folders a path may be in, minus folders it may not be in.
struct FolderScope {
  std::vector<std::filesystem::path> allowed;
  std::vector<std::filesystem::path> denied;

  bool permits(const std::filesystem::path& path) const;
};

}  // namespace ostrel
