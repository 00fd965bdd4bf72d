#include "core/folder_scope.h"

#include <algorithm>
#include <system_error>

namespace ostrel {
namespace fs = std::filesystem;

std::optional<fs::path> canonical_form(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  canonical = canonical.lexically_normal();
  // "/a/b/" and "/a/b" name the same folder.
  if (canonical.has_relative_path() && !canonical.has_filename()) canonical = canonical.parent_path();
  return canonical;
}

bool path_within(const fs::path& path, const fs::path& folder) {
  const std::optional<fs::path> candidate = canonical_form(path);
  const std::optional<fs::path> root = canonical_form(folder);
  if (!candidate || !root) return false;
  // Component by component, so "/x/haccp_photos2" is not inside "/x/haccp_photos".
  auto c = candidate->begin();
  for (auto r = root->begin(); r != root->end(); ++r, ++c) {
    if (c == candidate->end() || *c != *r) return false;
  }
  return true;
}

bool FolderScope::permits(const fs::path& path) const {
  const auto inside = [&](const fs::path& folder) { return path_within(path, folder); };
  return std::any_of(allowed.begin(), allowed.end(), inside) &&
         std::none_of(denied.begin(), denied.end(), inside);
}

}  // namespace ostrel
