#pragma once

#include <string>
#include <string_view>

namespace ostrel {

/// The script every served page runs before its own: defines the read-only
/// global `window.__OSTREL_HOST__ = { invoke }` over `transport_js` (a function
/// expression `(command, args) => Promise`) and the link script that hands
/// target="_blank" web, mail and phone links to "plugin:shell|open". With
/// `with_notifications` the host object also carries `notification`, the
/// desktop notification service over the "plugin:notification|…" commands.
std::string build_startup_script(std::string_view transport_js, bool with_notifications = false);

}  // namespace ostrel
