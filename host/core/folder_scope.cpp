/*
 * Checks page-supplied path text and confines paths to lists of folders. path_text_fault refuses
 * over-long, control-character or non-UTF-8 text before the text is used as a path. canonical_form
 * resolves the existing part through weakly_canonical and drops a trailing separator. path_within
 * compares two canonical forms component by component, and FolderScope::permits applies it to the
 * allowed and denied lists.
 */
#include "core/folder_scope.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>

#include "core/text_util.h"

namespace ostrel {
namespace fs = std::filesystem;

namespace {

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The path as text for a refusal: control characters as \u00XX.
std::string shown_path(std::string_view path) {
  std::string shown;
  for (const char c : path) {
    if (!is_control(c)) {
      shown += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    shown += escape;
  }
  return shown;
}

}  // namespace

std::optional<std::string> path_text_fault(std::string_view path) {
  if (path.size() >= PATH_MAX) return os_error_text(ENAMETOOLONG);
  // The loop visits every slash-separated name, the one after the last slash included. For "/ab/c"
  // the lengths are 0, 2 and 1, and any length above NAME_MAX fails.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end - start > NAME_MAX) return os_error_text(ENAMETOOLONG);
    start = end + 1;
  }
  // The length checks come first, so an over-long path reports the length fault even when it also
  // holds a NUL.
  if (std::any_of(path.begin(), path.end(), is_control)) {
    return "path holds a control character: " + shown_path(path);
  }
  if (!is_valid_utf8(path)) return std::string("path is not valid UTF-8");
  return std::nullopt;
}

std::optional<fs::path> canonical_form(const fs::path& path) {
  std::error_code ec;
  return canonical_form(path, ec);
}

std::optional<fs::path> canonical_form(const fs::path& path, std::error_code& ec) {
  ec.clear();
  if (path.empty()) return std::nullopt;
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
  // Every root component must equal the candidate's component at the same place, and the candidate
  // may go on further. With root /x/a, the candidate /x/a/b passes, while /x fails because c
  // reaches the end first.
  for (auto r = root->begin(); r != root->end(); ++r, ++c) {
    if (c == candidate->end() || *c != *r) return false;
  }
  return true;
}

// A path inside both an allowed and a denied folder is refused. An empty allowed list permits
// nothing.
bool FolderScope::permits(const fs::path& path) const {
  const auto inside = [&](const fs::path& folder) { return path_within(path, folder); };
  return std::any_of(allowed.begin(), allowed.end(), inside) &&
         std::none_of(denied.begin(), denied.end(), inside);
}

}  // namespace ostrel
