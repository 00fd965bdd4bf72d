#pragma once
// The one dispatch core every transport goes through: permission check, then
// the registered handler, every failure turned into an error text.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/host_core.h"

namespace ostrel {

/// A command handler: the JSON result, or a thrown exception whose text the page receives.
using CommandHandler = std::function<nlohmann::json(const nlohmann::json& args)>;

class Dispatcher {
 public:
  /// Registers `name`; a second registration of the same name is a programming error.
  void add(std::string name, CommandHandler handler);

  /// A call from the page: refused "plugin:" commands never reach their handler.
  BridgeReply call_from_page(std::string_view command, const nlohmann::json& args) const;

  /// A call by the host itself: no permission check (e.g. its own SQL service).
  BridgeReply call_internal(std::string_view command, const nlohmann::json& args) const;

  /// Grants the notification capability to the page (window transport only).
  void grant_notifications() { notifications_granted_ = true; }
  bool notifications_granted() const { return notifications_granted_; }

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
  bool notifications_granted_ = false;
};

}  // namespace ostrel
