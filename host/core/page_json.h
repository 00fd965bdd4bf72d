#pragma once
// JSON text to and from the page. A photo travels as an array of up to a
// million small numbers, which nlohmann's own parser and writer handle several
// times slower than this; the values produced are ordinary nlohmann::json.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

struct PageJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Parses one JSON document (RFC 8259); throws PageJsonError with the offset on bad input.
nlohmann::json parse_page_json(std::string_view text);

/// Compact JSON text; invalid UTF-8 in strings is replaced by U+FFFD.
std::string page_json_text(const nlohmann::json& value);

}  // namespace ostrel
