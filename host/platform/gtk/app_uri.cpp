/*
 * Decides which URIs belong to the application and what the window does with every other
 * navigation, using case-insensitive prefix checks only. is_app_uri accepts the app origin
 * followed by nothing, a path, a query or a fragment. classify_navigation builds on it: it allows
 * app pages, page-made documents and blobs of the app origin, sends user-initiated web, mail and
 * phone links outside, and refuses everything else.
 */
#include "platform/gtk/app_uri.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ostrel::gtk {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // Each char is widened through unsigned char first, because tolower on a negative value
           // such as a UTF-8 byte is undefined.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool is_app_uri(std::string_view uri) {
  if (!starts_with_ignoring_case(uri, kAppOrigin)) return false;
  // "ostrel://localhost.example/" or "ostrel://localhost:81/" are other origins.
  const std::string_view rest = uri.substr(kAppOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

NavigationVerdict classify_navigation(std::string_view uri, bool user_gesture) {
  if (is_app_uri(uri)) return NavigationVerdict::allow;
  constexpr std::array page_made{"about:blank", "about:srcdoc", "data:"};
  for (const std::string_view prefix : page_made) {
    if (starts_with_ignoring_case(uri, prefix)) return NavigationVerdict::allow;
  }
  if (starts_with_ignoring_case(uri, "blob:") && is_app_uri(uri.substr(5))) return NavigationVerdict::allow;
  constexpr std::array external{"http://", "https://", "mailto:", "tel:"};
  for (const std::string_view prefix : external) {
    if (starts_with_ignoring_case(uri, prefix)) {
      return user_gesture ? NavigationVerdict::open_externally : NavigationVerdict::refuse;
    }
  }
  return NavigationVerdict::refuse;
}

}  // namespace ostrel::gtk
