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
  if (!open_file()) {
    throw std::runtime_error("cannot open the log file " + file_path_.string() + ": " + os_error_text(errno));
  }
}

bool Logger::open_file() {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(file_path_.c_str(), "ae"));
  if (!file) return false;
  file_ = std::move(file);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file_path_, ec);
  file_size_ = ec ? 0 : size;
  return true;
}

namespace {

// `message` within kLogMessageLimit bytes, cut on a character boundary.
std::string_view capped(std::string_view message, std::string& note) {
  if (message.size() <= kLogMessageLimit) return message;
  std::size_t keep = kLogMessageLimit;
  while (keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80) --keep;
  note = " [… " + std::to_string(message.size() - keep) + " bytes cut]";
  return message.substr(0, keep);
}

}  // namespace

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
  std::string cut_note;
  line.append("] ").append(capped(message, cut_note)).append(cut_note).append("\n");
  const std::lock_guard lock(mutex_);
  if (file_size_ > kLogRestartSize) {
    // The rule of the start, applied before each record: only the newest file is kept. Should the new one
    // fail to open, the old handle takes the records (and standard output still has them).
    std::error_code ec;
    fs::remove(file_path_, ec);
    if (!open_file()) file_size_ = 0;
  }
  std::fwrite(line.data(), 1, line.size(), file_.get());
  std::fflush(file_.get());
  file_size_ += line.size();
  if (echo_to_stdout_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace ostrel
