#include "platform/gtk/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace ostrel::gtk {
namespace {

double clock_ms(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Field 22 of /proc/self/stat, in clock ticks after boot. The command name
// (field 2) may hold spaces, so fields are counted after its closing ')'.
double process_start_boot_ms() {
  static const double start = [] {
    std::ifstream stat("/proc/self/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = line.rfind(')');
    if (close == std::string::npos) return clock_ms(CLOCK_BOOTTIME);
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
      if (index == 22) return std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return clock_ms(CLOCK_BOOTTIME);
  }();
  return start;
}

}  // namespace

double ms_since_process_start() { return clock_ms(CLOCK_BOOTTIME) - process_start_boot_ms(); }

double process_start_epoch_ms() { return clock_ms(CLOCK_REALTIME) - ms_since_process_start(); }

}  // namespace ostrel::gtk
