/*
 * Turns a page-suggested download name into a bare file name and claims a new file for it.
 * safe_download_name strips any folder part, control characters, leading dots or blanks, and
 * trailing dots or blanks. numbered_name inserts " (n)" before the extension. claim_download_path
 * tries n = 0, 1, 2 … below kMaxNumbered and creates each candidate with O_EXCL, so an existing
 * file is never reused.
 */
#include "platform/gtk/download_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ostrel::gtk {
namespace {

// Returned when nothing is left after trimming, e.g. for "..." or "  ".
constexpr std::string_view kFallbackName = "téléchargement";
constexpr int kMaxNumbered = 10000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  // Both slash kinds cut, e.g. "a\\b/c.txt" becomes "c.txt"; ".." survives this step and is
  // emptied by the dot trimming below.
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  name.reserve(suggested.size());
  for (const char c : suggested) {
    const auto byte = static_cast<unsigned char>(c);
    // Drops bytes below 0x20 and DEL; bytes 0x80 and above pass, so UTF-8 names stay intact.
    if (byte >= 0x20 && byte != 0x7f) name.push_back(c);
  }
  const auto first = name.find_first_not_of(". \t");
  if (first == std::string::npos) return std::string(kFallbackName);
  name.erase(0, first);
  while (!name.empty() && (is_blank(name.back()) || name.back() == '.')) name.pop_back();
  return name;
}

std::string numbered_name(std::string_view name, int n) {
  if (n == 0) return std::string(name);
  const auto dot = name.rfind('.');
  // dot > 0 keeps a leading-dot name whole: ".bashrc" with n = 2 gives ".bashrc (2)", while
  // "photo.tar.gz" gives "photo.tar (2).gz".
  const bool has_extension = dot != std::string_view::npos && dot > 0;
  const std::string_view stem = has_extension ? name.substr(0, dot) : name;
  const std::string_view extension = has_extension ? name.substr(dot) : std::string_view{};
  return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
}

std::filesystem::path claim_download_path(const std::filesystem::path& folder, std::string_view name) {
  for (int n = 0; n < kMaxNumbered; ++n) {
    const std::filesystem::path candidate = folder / numbered_name(name, n);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    // Only EEXIST moves on to the next number; any other error, such as EACCES, stops the search
    // at once.
    if (errno != EEXIST) {
      throw std::filesystem::filesystem_error("cannot create the download file", candidate,
                                              std::error_code(errno, std::generic_category()));
    }
  }
  throw std::filesystem::filesystem_error("no free download name", folder / std::string(name),
                                          std::make_error_code(std::errc::file_exists));
}

}  // namespace ostrel::gtk
