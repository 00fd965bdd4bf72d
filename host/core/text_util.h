#pragma once
// Small text helpers shared by the services.

#include <string>
#include <string_view>

namespace ostrel {

/// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view text);

/// The system's description of `error_number` followed by " (os error N)",
/// e.g. "No such file or directory (os error 2)".
std::string os_error_text(int error_number);

}  // namespace ostrel
