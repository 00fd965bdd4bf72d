#pragma once
// Which addresses belong to the application, and what the window does with the
// others. No GTK here, so the rules can be tested on their own.

#include <string_view>

namespace ostrel::gtk {

inline constexpr const char* kAppScheme = "ostrel";
inline constexpr std::string_view kAppOrigin = "ostrel://localhost";
inline constexpr const char* kStartUri = "ostrel://localhost/index.html";

/// True for the app's own origin (ostrel://localhost) and nothing else.
bool is_app_uri(std::string_view uri);

enum class NavigationVerdict {
  allow,            // stays in the web view
  open_externally,  // handed to the system's default handler, the view stays put
  refuse,           // silently dropped
};

/// The app's own pages and the documents the page makes itself (about:blank,
/// blob: and data: frames) stay in the view; a link the user followed to
/// http(s), mailto or tel goes to the system; everything else is refused, so
/// the window never leaves the app.
NavigationVerdict classify_navigation(std::string_view uri, bool user_gesture);

}  // namespace ostrel::gtk
