/*
 * Checks an address against a pattern, then hands it to an AddressOpener. The desktop opener
 * spawns xdg-open directly and reaps it on a detached thread, so the command returns without
 * waiting for the handler to finish.
 */
#include "core/shell_service.h"

#include <spawn.h>
#include <sys/wait.h>

#include <regex>
#include <thread>

#include "core/command_args.h"
#include "core/text_util.h"

extern char** environ;

namespace ostrel {

bool shell_address_allowed(std::string_view address) {
  static const std::regex rule(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(address.begin(), address.end(), rule);
}

void open_with_desktop(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The handler (and the browser it may start) must not inherit the host's
  // sockets and files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  // posix_spawnp searches PATH and returns the error number instead of setting errno. Descriptors
  // 0 to 2 are still inherited.
  const int error_number = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error_number != 0) throw CommandError("failed to open " + address + ": " + os_error_text(error_number));
  // Reaped in the background so no zombie stays behind; the handler may run long.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

void register_shell_service(Dispatcher& dispatcher, AddressOpener opener) {
  dispatcher.add("plugin:shell|open",
                 [opener = std::move(opener)](const nlohmann::json& json) -> nlohmann::json {
                   const std::string address = CommandArgs(json, "open").text("path");
                   if (!shell_address_allowed(address))
                     throw CommandError("address not allowed to be opened: " + address);
                   opener(address);
                   return nullptr;
                 });
}

}  // namespace ostrel
