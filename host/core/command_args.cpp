/*
 * Decodes one command's named JSON arguments with type checks, turning each failure into a
 * CommandError that names the argument and the command. The typed getters build on value, which
 * gives nullptr for a missing key or for args that are not an object, and on required, which
 * throws instead. The optional getters treat a missing key and an explicit null alike, and
 * otherwise defer to the strict getter, so a wrong type gets the same error text either way.
 * describe_json_value supplies the wording for the offending value.
 */
#include "core/command_args.h"

#include <limits>

namespace ostrel {

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::string:
      // The replace handler keeps invalid UTF-8 in the string from throwing while an error message
      // is being built; the quotes come with the dump.
      return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    case nlohmann::json::value_t::binary:
      return "byte array";
    default:
      return "value";
  }
}

void CommandArgs::invalid(std::string_view name, std::string_view reason) const {
  throw CommandError("invalid args `" + std::string(name) + "` for command `" + command_ +
                     "`: " + std::string(reason));
}

const nlohmann::json* CommandArgs::value(std::string_view name) const {
  // Args that are not an object, such as an array or null, behave as though every key were absent.
  if (!args_.is_object()) return nullptr;
  const auto it = args_.find(name);
  return it == args_.end() ? nullptr : &*it;
}

const nlohmann::json& CommandArgs::required(std::string_view name) const {
  const nlohmann::json* found = value(name);
  // The reason repeats the names, e.g. "invalid args `path` for command `remove_file`: command
  // remove_file missing required key path".
  if (!found) invalid(name, "command " + command_ + " missing required key " + std::string(name));
  return *found;
}

std::string CommandArgs::text(std::string_view name) const {
  const nlohmann::json& v = required(name);
  if (!v.is_string()) invalid(name, "invalid type: " + describe_json_value(v) + ", expected a string");
  return v.get<std::string>();
}

std::optional<std::string> CommandArgs::optional_text(std::string_view name) const {
  const nlohmann::json* v = value(name);
  if (!v || v->is_null()) return std::nullopt;
  return text(name);
}

bool CommandArgs::optional_flag(std::string_view name, bool fallback) const {
  const nlohmann::json* v = value(name);
  if (!v || v->is_null()) return fallback;
  if (!v->is_boolean()) invalid(name, "invalid type: " + describe_json_value(*v) + ", expected a boolean");
  return v->get<bool>();
}

std::int64_t CommandArgs::integer(std::string_view name) const {
  const nlohmann::json& v = required(name);
  // nlohmann also reports unsigned numbers as number_integer, so an unsigned value above
  // INT64_MAX, such as 9223372036854775808, is rejected here rather than wrapping to a negative
  // value.
  if (v.is_number_integer() &&
      !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())) {
    return v.get<std::int64_t>();
  }
  invalid(name, "invalid type: " + describe_json_value(v) + ", expected an integer");
}

std::optional<std::int64_t> CommandArgs::optional_integer(std::string_view name) const {
  const nlohmann::json* v = value(name);
  if (!v || v->is_null()) return std::nullopt;
  return integer(name);
}

std::string CommandArgs::bytes(std::string_view name) const {
  const nlohmann::json& v = required(name);
  if (v.is_binary()) return {v.get_binary().begin(), v.get_binary().end()};  // checked when parsed
  if (!v.is_array()) invalid(name, "invalid type: " + describe_json_value(v) + ", expected a sequence");
  const auto& items = v.get_ref<const nlohmann::json::array_t&>();
  // The output is sized up front, and each slot is filled only after its item has passed the range
  // check.
  std::string out(items.size(), '\0');
  for (std::size_t i = 0; i < items.size(); ++i) {
    const nlohmann::json& item = items[i];
    std::int64_t byte = -1;
    if (item.is_number_unsigned()) {
      const auto n = item.get_ref<const nlohmann::json::number_unsigned_t&>();
      // An unsigned value above 255 is mapped to -1 so that it reaches the single error path
      // below.
      byte = n <= 255 ? static_cast<std::int64_t>(n) : -1;
    } else if (item.is_number_integer()) {
      // A negative integer such as -1 stays negative and is rejected; a float such as 1.0 matches
      // neither branch, leaves byte at -1 and is rejected too.
      byte = item.get_ref<const nlohmann::json::number_integer_t&>();
    }
    if (byte < 0 || byte > 255) {
      // [0, 300] gives "invalid value: integer `300` at index 1, expected a byte (0-255)".
      invalid(name, "invalid value: " + describe_json_value(item) + " at index " + std::to_string(i) +
                        ", expected a byte (0-255)");
    }
    out[i] = static_cast<char>(byte);
  }
  return out;
}

std::vector<std::string> CommandArgs::texts(std::string_view name) const {
  const nlohmann::json& v = required(name);
  if (!v.is_array()) invalid(name, "invalid type: " + describe_json_value(v) + ", expected a sequence");
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const nlohmann::json& item : v) {
    // One item that is not a string rejects the whole argument; no partial list is returned.
    if (!item.is_string()) {
      invalid(name, "invalid type: " + describe_json_value(item) + ", expected a string");
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace ostrel
