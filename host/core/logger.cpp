#include "core/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

Logger::~Logger() {
  if (fd_ >= 0) ::close(fd_);
}

bool Logger::open_file() {
  const int fd = ::open(file_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  struct stat info {};
  file_size_ =
      ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
  return true;
}

bool Logger::append(std::string_view line) {
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error_number = n < 0 ? errno : EIO;
    // A cut line would run into the next record: the file goes back to where it ended.
    if (written > 0 && end >= 0 && ::ftruncate(fd_, end) != 0) {
      // nothing more to do: the next record begins on the cut line
    }
    errno = error_number;
    return false;
  }
  file_size_ += line.size();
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

// "[YYYY-MM-DD][hh:mm:ss.mmmZ][component][LEVEL] ", in UTC like every stored moment of the application.
std::string line_start(std::string_view level, std::string_view component) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "[%Y-%m-%d][%H:%M:%S", &utc);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ]", static_cast<int>(millis));

  std::string line = stamp;
  line.append("[").append(component).append("][");
  for (const char c : level) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return line.append("] ");
}

}  // namespace

bool Logger::write(std::string_view level, std::string_view component, std::string_view message) noexcept {
  try {
    std::string cut_note;
    const std::string line =
        line_start(level, component).append(capped(message, cut_note)).append(cut_note) + "\n";
    const std::lock_guard lock(mutex_);
    if (file_size_ > kLogRestartSize) {
      // The rule of the start, applied before each record: only the newest file is kept. Should the new one
      // fail to open, the old handle takes the records (and standard output still has them).
      std::error_code ec;
      fs::remove(file_path_, ec);
      if (!open_file()) file_size_ = 0;
    }
    if (lost_records_ > 0) {
      const std::string note = line_start("warn", "log") + std::to_string(lost_records_) +
                               " record(s) could not be written to this file: " + os_error_text(lost_error_) +
                               "\n";
      if (append(note)) lost_records_ = 0;
    }
    const bool kept = lost_records_ == 0 && append(line);
    if (!kept) {
      if (lost_records_ == 0) lost_error_ = errno;
      ++lost_records_;
    }
    if (echo_to_stdout_) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    }
    return kept;
  } catch (...) {
    return false;  // out of memory: the record is lost, the caller goes on
  }
}

}  // namespace ostrel
