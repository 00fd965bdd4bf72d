// Serve mode's judgement of a request from its head alone (judge_request), on
// heads no HTTP parser would build. One input is the head's fields, one per
// line: method, target, path, Host, Origin, Cookie, Accept, secret header,
// Content-Length, chunked ("1" or not). Origin, secret and Content-Length are
// present when their line starts with "+" (the rest is the value). "$PORT",
// "$TOKEN" and "$SECRET" stand for the run's values.
// Checks: a request passes only with the loopback host, the access cookie and,
// for a bridge call, an allowed origin, the secret and a readable size in the
// limit; other requests pass only without a body; a redirect trades the
// token alone, for a cookie, to a path of this host.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "serve/http_guard.h"

namespace {

constexpr std::uint16_t kPort = 4317;
const std::string kToken = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
const std::string kSecret = "a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a6978879";

bool size_in_limit(std::string_view length) {
  if (length.empty() || length.size() > 19) return false;
  std::uint64_t value = 0;
  for (const char c : length) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value <= ostrel::kBridgeBodyLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  input = ostrel::fuzz::substitute(input, "$PORT", std::to_string(kPort));
  input = ostrel::fuzz::substitute(input, "$TOKEN", kToken);
  input = ostrel::fuzz::substitute(input, "$SECRET", kSecret);
  std::vector<std::string_view> fields;
  for (std::string_view rest = input;;) {
    const std::size_t end = rest.find('\n');
    fields.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  fields.resize(10);
  const auto optional = [](std::string_view field) -> std::optional<std::string_view> {
    if (!field.starts_with('+')) return std::nullopt;
    return field.substr(1);
  };

  ostrel::RequestHead head;
  head.method = fields[0];
  head.target = fields[1];
  head.path = fields[2];
  head.host = fields[3];
  head.origin = optional(fields[4]);
  head.cookie = fields[5];
  head.accept = fields[6];
  head.secret = optional(fields[7]);
  head.content_length = optional(fields[8]);
  head.chunked = fields[9] == "1";
  const ostrel::GuardKeys keys{kPort, kToken, kSecret};
  const ostrel::Verdict verdict = ostrel::judge_request(head, keys);

  const std::string port = std::to_string(kPort);
  const bool loopback = head.host == "127.0.0.1:" + port || head.host == "localhost:" + port;
  const bool bridge_call = head.method == "POST" && head.path == ostrel::kBridgePath;
  switch (verdict.kind) {
    case ostrel::Verdict::Kind::kPass:
      // The access cookie's name and the token (spaces around "=" are let through).
      if (!loopback || head.cookie.find(ostrel::access_cookie_name(kPort)) == std::string_view::npos ||
          head.cookie.find(kToken) == std::string_view::npos) {
        __builtin_trap();
      }
      if (bridge_call) {
        if (head.origin && *head.origin != "http://" + std::string(head.host)) __builtin_trap();
        if (head.secret != std::optional<std::string_view>(kSecret)) __builtin_trap();
        if (head.content_length && !size_in_limit(*head.content_length)) __builtin_trap();
      } else if (head.chunked ||
                 (head.content_length && !head.content_length->empty() && *head.content_length != "0")) {
        __builtin_trap();
      }
      break;
    case ostrel::Verdict::Kind::kRedirect:
      if (!loopback || (head.method != "GET" && head.method != "HEAD")) __builtin_trap();
      if (head.target.find(kToken) == std::string_view::npos) __builtin_trap();
      if (!verdict.location.starts_with('/') || verdict.location.starts_with("//") ||
          verdict.location.starts_with("/\\") || ostrel::query_value(verdict.location, ostrel::kTokenParam)) {
        __builtin_trap();
      }
      if (!verdict.set_cookie.starts_with(ostrel::access_cookie_name(kPort) + "=" + kToken + ";"))
        __builtin_trap();
      break;
    case ostrel::Verdict::Kind::kRefuse:
      if (verdict.status < 400 || verdict.status > 499) __builtin_trap();
      break;
  }
  return 0;
}
