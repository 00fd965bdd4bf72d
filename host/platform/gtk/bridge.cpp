#include "platform/gtk/bridge.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/page_json.h"
#include "platform/gtk/app_uri.h"

namespace ostrel::gtk {
namespace {

constexpr const char* kHandlerName = "ostrel";

// One call goes to the host as a JSON text; strings cross the process boundary
// far faster than structured values. A long array of bytes (a photo, ~500 000
// numbers) would cost more to write and parse as JSON than to write to disk, so
// it travels beside the JSON as a Latin-1 string (one character per byte) and
// becomes a json binary value. The answer is a string too: "j" + JSON text, or
// "b" + Latin-1 for file contents, which the page gets as an array of numbers.
constexpr const char* kTransport = R"JS(((handler) => {
  const asByteString = (value) => {
    if (!Array.isArray(value) || value.length < 1024) return null;
    const bytes = new Uint8Array(value);
    // Anything but a whole number 0-255 differs after the conversion: the host names it.
    for (let i = 0; i < value.length; i++) if (bytes[i] !== value[i]) return null;
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return text;
  };
  const decode = (text) => {
    if (text[0] !== "b") return JSON.parse(text.slice(1));
    const bytes = new Array(text.length - 1);
    for (let i = 1; i < text.length; i++) bytes[i - 1] = text.charCodeAt(i);
    return bytes;
  };
  return (command, args) =>
    new Promise((resolve) => {
      const call = { command, args: args ?? {} };
      const bytes = asByteString(call.args.contents);
      const message =
        bytes === null
          ? JSON.stringify(call)
          : [JSON.stringify({ command, args: { ...call.args, contents: null } }), bytes];
      resolve(handler.postMessage(message));
    }).then(decode, (error) => {
      throw error instanceof Error ? error.message : String(error);
    });
})(window.webkit.messageHandlers.ostrel))JS";

// The UTF-8 text of a JS string; `storage` keeps it alive.
std::string_view text_of(JSCValue* value, GBytesPtr& storage) {
  storage.reset(jsc_value_to_string_as_bytes(value));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(storage.get(), &size));
  return {data, size};
}

// The page's Latin-1 string arrives as UTF-8: code points up to U+00FF take one or two bytes.
std::optional<std::vector<std::uint8_t>> bytes_from_utf8(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      bytes.push_back(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < text.size()) {
      const auto next = static_cast<std::uint8_t>(text[++i]);
      bytes.push_back(static_cast<std::uint8_t>(((lead & 0x1F) << 6) | (next & 0x3F)));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// File contents (a json binary value) go back as "b" + Latin-1, everything else as "j" + JSON.
std::string encode_answer(const nlohmann::json& result) {
  if (!result.is_binary()) return "j" + page_json_text(result);
  const auto& bytes = result.get_binary();
  std::string text;
  text.reserve(1 + bytes.size() * 2);
  text.push_back('b');
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

void reply_text(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
  const GBytesPtr bytes(g_bytes_new_static(text.data(), text.size()));
  const auto value = adopt(jsc_value_new_string_from_bytes(context, bytes.get()));
  webkit_script_message_reply_return_value(reply, value.get());
}

// The call as {command, args}, with a photo's bytes put back into args.contents.
std::variant<nlohmann::json, std::string> decode_call(JSCValue* message) {
  GObjectPtr<JSCValue> json_part = retain(message);
  GObjectPtr<JSCValue> bytes_part;
  if (jsc_value_is_array(message)) {
    json_part = adopt(jsc_value_object_get_property_at_index(message, 0));
    bytes_part = adopt(jsc_value_object_get_property_at_index(message, 1));
    if (!jsc_value_is_string(bytes_part.get())) return std::string("invalid message: expected bytes as text");
  }
  if (!jsc_value_is_string(json_part.get())) return std::string("invalid message: expected a JSON text");

  nlohmann::json call;
  try {
    GBytesPtr text;
    call = parse_page_json(text_of(json_part.get(), text));
  } catch (const PageJsonError& error) {
    return std::string("invalid message: ") + error.what();
  }
  if (!call.is_object() || !call.contains("command") || !call["command"].is_string()) {
    return std::string("invalid message: no command name");
  }
  if (!call.contains("args")) call["args"] = nlohmann::json::object();
  if (bytes_part) {
    GBytesPtr text;
    auto contents = bytes_from_utf8(text_of(bytes_part.get(), text));
    if (!contents || !call["args"].is_object()) return std::string("invalid message: unreadable bytes");
    call["args"]["contents"] = nlohmann::json::binary(std::move(*contents));
  }
  return call;
}

}  // namespace

Bridge::Bridge(HostCore& core, WebKitUserContentManager* manager, WebKitWebView* view)
    : core_(core), manager_(retain(manager)), view_(view) {
  message_connection_ = SignalConnection(manager, "script-message-with-reply-received::ostrel",
                                         G_CALLBACK(&Bridge::on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
}

Bridge::~Bridge() {
  message_connection_.disconnect();
  webkit_user_content_manager_unregister_script_message_handler(manager_.get(), kHandlerName);
}

std::string Bridge::transport_js() { return kTransport; }

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self) {
  auto& bridge = *static_cast<Bridge*>(self);
  const char* page_uri = webkit_web_view_get_uri(bridge.view_);
  if (page_uri == nullptr || !is_app_uri(page_uri)) {
    bridge.core_.log("warn", "bridge",
                     std::string("call refused from ") + (page_uri ? page_uri : "an unknown page"));
    webkit_script_message_reply_return_error_message(reply, "Appel refusé : page hors de l'application");
    return TRUE;
  }
  auto call = decode_call(message);
  if (const auto* problem = std::get_if<std::string>(&call)) {
    webkit_script_message_reply_return_error_message(reply, problem->c_str());
    return TRUE;
  }
  const nlohmann::json& request = std::get<nlohmann::json>(call);
  const BridgeReply answer =
      bridge.core_.invoke(request["command"].get_ref<const std::string&>(), request["args"]);
  if (answer.ok) {
    reply_text(reply, jsc_value_get_context(message), encode_answer(answer.result));
  } else {
    webkit_script_message_reply_return_error_message(reply, answer.error.c_str());
  }
  return TRUE;
}

}  // namespace ostrel::gtk
