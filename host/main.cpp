// ostrel: the desktop window, or `--serve` for a loopback HTTP server.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/host_core.h"
#include "serve/serve.h"
#if OSTREL_WITH_WINDOW
#include "platform/window.h"
#endif

namespace {

// Options parsed from argv. port stays 0 unless --port is given and goes unchanged to run_serve;
// data_dir stays empty unless --data-dir is given.
struct CommandLine {
  bool serve = false;
  bool smoke_test = false;
  bool automation = false;
  uint16_t port = 0;
  std::optional<std::filesystem::path> data_dir;
};

// Every command-line mistake ends here with exit status 2, after the message and the usage line go
// to stderr; since it never returns, callers need no fallback value.
[[noreturn]] void usage_error(const std::string& message) {
  std::cerr
      << "ostrel: " << message << "\n"
      << "usage: ostrel [--serve [--port N]] [--smoke-test] [--data-dir DIR] [--automation --data-dir DIR]\n";
  std::exit(2);
}

CommandLine parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as this option's value and advances i, so the loop skips it; an
    // option given last with no value ends the program.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage_error(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--serve") {
      cl.serve = true;
    } else if (arg == "--smoke-test") {
      cl.smoke_test = true;
    } else if (arg == "--automation") {
      cl.automation = true;
    } else if (arg == "--port") {
      const std::string text = value();
      char* end = nullptr;
      const long port = std::strtol(text.c_str(), &end, 10);
      // Rejects empty text, trailing characters such as "80x", and values outside 0..65535 such as
      // "70000" or "-1".
      if (text.empty() || *end != '\0' || port < 0 || port > 65535) usage_error("invalid port: " + text);
      cl.port = static_cast<uint16_t>(port);
    } else if (arg == "--data-dir") {
      // Made absolute at parse time, so a relative folder is resolved against the working
      // directory at startup.
      cl.data_dir = std::filesystem::absolute(value());
    } else {
      usage_error("unknown option: " + std::string(arg));
    }
  }
  // A driven window never touches the user's own records.
  if (cl.automation && !cl.data_dir) usage_error("--automation needs --data-dir (a data folder of its own)");
  return cl;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = parse(argc, argv);
  std::unique_ptr<ostrel::HostCore> core;
  try {
    // Starting the core may throw; the error is reported and the exit status is 1, which keeps it
    // apart from the 2 used for usage errors.
    core = ostrel::HostCore::start(ostrel::AppPaths::resolve(cl.data_dir));
  } catch (const std::exception& e) {
    std::cerr << "ostrel: fatal error while starting: " << e.what() << "\n";
    return 1;
  }
  // --serve takes precedence, so --smoke-test and --automation are ignored when it is given.
  if (cl.serve) return ostrel::run_serve(*core, {cl.port});
#if OSTREL_WITH_WINDOW
  return ostrel::run_window(*core, {cl.smoke_test, cl.automation}, argc, argv);
#else
  std::cerr << "ostrel: built without a window; use --serve\n";
  return 2;
#endif
}
