#pragma once
// JSON text to and from the page. A photo travels as an array of up to a
// million numbers; as ordinary JSON nodes that costs 16 bytes of memory and
// tens of milliseconds per photo, so byte arrays are held as json binary values
// (std::vector<uint8_t>) between the two ends instead.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

struct PageJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Parses one JSON document (RFC 8259); throws PageJsonError with the offset on
/// bad input. Every non-empty array made only of whole numbers 0-255 becomes a
/// json binary value; everything else is what nlohmann::json::parse gives.
nlohmann::json parse_page_json(std::string_view text);

/// Compact JSON text; json binary values are written as arrays of numbers and
/// invalid UTF-8 in strings is replaced by U+FFFD.
std::string page_json_text(const nlohmann::json& value);

}  // namespace ostrel
