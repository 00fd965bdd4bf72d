#pragma once
// The host log: every record, all levels, to standard output and to
// "<log dir>/haccp-debug.log.log". Safe to call from any thread.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace ostrel {

inline constexpr std::string_view kLogFileName = "haccp-debug.log.log";
/// A file larger than this at start is deleted and a new one begun; while
/// running, the same is done before the next record once the file has passed it.
inline constexpr std::uintmax_t kLogRestartSize = 40000;
/// A longer message is cut to this many bytes, its end replaced by a note of how much was cut.
inline constexpr std::size_t kLogMessageLimit = 4000;

class Logger {
 public:
  /// Creates the folder, restarts an oversized file, opens it for appending;
  /// throws std::runtime_error when the file cannot be opened.
  explicit Logger(const std::filesystem::path& log_dir, bool echo_to_stdout = true);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  /// Levels: "trace", "debug", "info", "warn", "error". Never fails the caller:
  /// a record the file cannot take (full disk, read-only file system) is left
  /// out of it whole, still goes to standard output, and the file notes how many
  /// were lost once it takes records again. Answers whether the file took it.
  bool write(std::string_view level, std::string_view component, std::string_view message) noexcept;

  const std::filesystem::path& file() const { return file_path_; }

 private:
  /// Opens the file for appending and counts its size; false (errno set) when it cannot.
  bool open_file();
  /// `line` at the end of the file, whole or not at all.
  bool append(std::string_view line);

  std::filesystem::path file_path_;
  int fd_ = -1;
  std::uintmax_t file_size_ = 0;
  bool echo_to_stdout_;
  std::uintmax_t lost_records_ = 0;
  int lost_error_ = 0;
  std::mutex mutex_;
};

}  // namespace ostrel
