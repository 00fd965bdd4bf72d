/*
 * Routes a named command to its registered handler and turns the outcome into a BridgeReply. A
 * call from the page must first pass command_allowed with the current notification grant; a call
 * from the host skips that check. Any exception a handler throws, standard or not, becomes a
 * failure reply.
 */
#include "core/dispatcher.h"

#include <stdexcept>

#include "core/permissions.h"

namespace ostrel {

void Dispatcher::add(std::string name, CommandHandler handler) {
  const auto [it, inserted] = handlers_.emplace(std::move(name), std::move(handler));
  // A duplicate name leaves the first handler registered and throws.
  if (!inserted) throw std::logic_error("command registered twice: " + it->first);
}

BridgeReply Dispatcher::call_from_page(std::string_view command, const nlohmann::json& args) const {
  if (!command_allowed(command, notifications_granted_)) return BridgeReply::failure(refusal_text(command));
  return call_internal(command, args);
}

BridgeReply Dispatcher::call_internal(std::string_view command, const nlohmann::json& args) const {
  const auto it = handlers_.find(command);
  // An unknown command becomes a failure reply rather than an exception.
  if (it == handlers_.end()) return BridgeReply::failure("Command " + std::string(command) + " not found");
  try {
    return BridgeReply::success(it->second(args));
  } catch (const std::exception& e) {
    return BridgeReply::failure(e.what());
  } catch (...) {
    return BridgeReply::failure("Command " + std::string(command) + " failed");
  }
}

}  // namespace ostrel
