// The bridge as the page drives it: one input is a command name, a newline and
// the JSON text of its arguments ("$DATA" stands for the data folder).
// Checks, beyond the sanitizers:
//  - the page's JSON reader accepts exactly what nlohmann::json::parse accepts
//    (bar its limits on nesting and number range) and reads the same values,
//    byte arrays included;
//  - its writer's text reads back as the same value;
//  - a refused command never reaches its handler (the support traps there);
//  - every reply, error texts included, can be written for the page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/page_json.h"
#include "fuzz/fuzz_support.h"

namespace {

using nlohmann::json;

// Byte arrays as the plain arrays of numbers they stand for.
json plain(const json& value) {
  if (value.is_binary()) {
    json array = json::array();
    for (const std::uint8_t byte : value.get_binary()) array.push_back(byte);
    return array;
  }
  if (value.is_array()) {
    json array = json::array();
    for (const json& item : value) array.push_back(plain(item));
    return array;
  }
  if (value.is_object()) {
    json object = json::object();
    for (const auto& [key, member] : value.items()) object[key] = plain(member);
    return object;
  }
  return value;
}

struct Bridge {
  std::filesystem::path root = ostrel::fuzz::make_scratch_folder("ostrel-fuzz-bridge");
  ostrel::AppPaths paths = ostrel::fuzz::scratch_paths(root);
  ostrel::fuzz::PageCommands commands{paths};
  ~Bridge() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Checks the reader against nlohmann's and its writer against itself; the value read, if any.
std::optional<json> read_both_ways(std::string_view text) {
  std::optional<json> reference;
  try {
    // nlohmann's reader stops at a NUL byte, which no JSON text holds.
    if (text.find('\0') == std::string_view::npos) reference = json::parse(text);
  } catch (const json::exception&) {
  }
  std::optional<json> page;
  try {
    page = ostrel::parse_page_json(text);
  } catch (const ostrel::PageJsonError& e) {
    // Its own limits: nesting, and numbers no double holds (1e-400 too, which nlohmann reads as 0).
    const std::string_view why = e.what();
    const bool own_limit = why.find("nested too deeply") != std::string_view::npos ||
                           why.find("number out of range") != std::string_view::npos;
    if (reference && !own_limit) __builtin_trap();  // a valid document refused
    return std::nullopt;
  }
  if (!reference) __builtin_trap();  // an invalid document accepted
  const json plain_page = plain(*page);
  if (plain_page != *reference) __builtin_trap();
  if (plain(ostrel::parse_page_json(ostrel::page_json_text(*page))) != plain_page) __builtin_trap();
  return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bridge bridge;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) {
    read_both_ways(input);
    return 0;
  }
  const std::string command(input.substr(0, newline));
  const std::string text = ostrel::fuzz::substitute(std::string(input.substr(newline + 1)), "$DATA",
                                                    bridge.paths.data_dir.string());
  const std::optional<json> args = read_both_ways(text);
  if (!args) return 0;
  const ostrel::BridgeReply reply = bridge.commands.call(command, *args);
  json answer = {{"ok", reply.ok}};
  if (reply.ok) {
    answer["result"] = reply.result;
  } else {
    answer["error"] = reply.error;
  }
  ostrel::page_json_text(answer);
  return 0;
}
