#include "core/logger.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/text_util.h"

namespace ostrel {
namespace fs = std::filesystem;

Logger::Logger(const fs::path& log_dir, bool echo_to_stdout)
    : file_path_(log_dir / kLogFileName), echo_to_stdout_(echo_to_stdout) {
  std::error_code ec;
  fs::create_directories(log_dir, ec);
  if (ec) throw std::runtime_error("cannot create the log folder " + log_dir.string() + ": " + ec.message());
  const std::uintmax_t size = fs::file_size(file_path_, ec);
  if (!ec && size > kLogRestartSize) fs::remove(file_path_, ec);
  file_.reset(std::fopen(file_path_.c_str(), "ae"));
  if (!file_) {
    throw std::runtime_error("cannot open the log file " + file_path_.string() + ": " + os_error_text(errno));
  }
}

void Logger::write(std::string_view level, std::string_view component, std::string_view message) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  // Time stamps in UTC, like every stored moment of the application.
  const std::size_t length = std::strftime(stamp, sizeof stamp, "[%Y-%m-%d][%H:%M:%S", &utc);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ]", static_cast<int>(millis));

  std::string line = stamp;
  line.append("[").append(component).append("][");
  for (const char c : level) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  line.append("] ").append(message).append("\n");
  const std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_.get());
  std::fflush(file_.get());
  if (echo_to_stdout_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace ostrel
