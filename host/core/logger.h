#pragma once
// The host log: every record, all levels, to standard output and to
// "<log dir>/haccp-debug.log.log". Safe to call from any thread.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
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

  /// Levels: "trace", "debug", "info", "warn", "error".
  void write(std::string_view level, std::string_view component, std::string_view message);

  const std::filesystem::path& file() const { return file_path_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  /// Opens the file for appending and counts its size; false (errno set) when it cannot.
  bool open_file();

  std::filesystem::path file_path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::uintmax_t file_size_ = 0;
  bool echo_to_stdout_;
  std::mutex mutex_;
};

}  // namespace ostrel
