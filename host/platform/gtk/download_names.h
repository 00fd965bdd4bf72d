#pragma once
// File names for downloads: a page-suggested name reduced to a plain file name,
// and a destination claimed without ever overwriting an existing file.

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrel::gtk {

/// The page's suggested name as a bare file name: no folder part, no control
/// characters, no leading dots (hidden or "..") — never a path.
std::string safe_download_name(std::string_view suggested);

/// "name (n).ext" for n ≥ 1; n = 0 gives the name unchanged.
std::string numbered_name(std::string_view name, int n);

/// Creates an empty file under `folder` named `name`, or "name (1).ext",
/// "name (2).ext" … when taken, and returns its path. The creation is
/// exclusive, so two downloads never share a file. Throws
/// std::filesystem::filesystem_error when the folder is not writable.
std::filesystem::path claim_download_path(const std::filesystem::path& folder, std::string_view name);

}  // namespace ostrel::gtk
