#pragma once
// Decoding of a command's named arguments. Every failure is a CommandError
// whose text becomes the page's rejection text.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

/// A command that fails; `what()` is the text the page receives.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Reads the named arguments of one command call, e.g.
///   CommandArgs args(json, "write_binary_file");
///   const std::string path = args.text("path");
class CommandArgs {
 public:
  CommandArgs(const nlohmann::json& args, std::string_view command) : args_(args), command_(command) {}

  std::string text(std::string_view name) const;
  std::optional<std::string> optional_text(std::string_view name) const;
  bool optional_flag(std::string_view name, bool fallback) const;
  std::int64_t integer(std::string_view name) const;
  std::optional<std::int64_t> optional_integer(std::string_view name) const;
  /// An array of whole numbers 0–255.
  std::string bytes(std::string_view name) const;
  std::vector<std::string> texts(std::string_view name) const;
  /// The raw value, or nullptr when absent.
  const nlohmann::json* value(std::string_view name) const;
  const nlohmann::json& required(std::string_view name) const;

  /// "invalid args `name` for command `command`: reason"
  [[noreturn]] void invalid(std::string_view name, std::string_view reason) const;

 private:
  const nlohmann::json& args_;
  std::string command_;
};

/// "invalid type: integer `5`" style description of a JSON value.
std::string describe_json_value(const nlohmann::json& value);

}  // namespace ostrel
