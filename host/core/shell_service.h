#pragma once
// "plugin:shell|open": hands a web, mail or phone address to the desktop's
// default handler. Only addresses matching
// ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ are opened.

#include <functional>
#include <string>
#include <string_view>

#include "core/dispatcher.h"

namespace ostrel {

bool shell_address_allowed(std::string_view address);

/// Starts the default handler for an address; throws CommandError when it cannot be started.
using AddressOpener = std::function<void(const std::string& address)>;

/// The desktop's opener: `xdg-open ADDRESS` started directly (no shell between).
void open_with_desktop(const std::string& address);

void register_shell_service(Dispatcher& dispatcher, AddressOpener opener);

}  // namespace ostrel
