#pragma once
// The checks and page rewriting of serve mode, kept apart from the HTTP server
// so they can be tested alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

/// Header carrying the per-run secret on bridge calls.
inline constexpr const char* kSecretHeader = "X-Ostrel-Secret";
/// Path of the bridge.
inline constexpr const char* kBridgePath = "/__ostrel/invoke";
/// Query parameter of the printed address that carries the per-run access token.
inline constexpr const char* kTokenParam = "token";

/// The largest bridge request read. The page's biggest call carries one photo
/// (a few MB, about four characters a byte as numbers); anything larger is
/// refused with 413 before it is read.
inline constexpr std::size_t kBridgeBodyLimit = 64u << 20;

/// The answer to a bridge call past kBridgeBodyLimit.
std::string too_large_text();

/// Only "127.0.0.1:PORT" and "localhost:PORT": any other name is a DNS-rebinding attempt.
bool host_header_allowed(std::string_view host, std::uint16_t port);

/// A present Origin must be the page's own: "http://" + the (already checked) Host.
bool origin_allowed(std::string_view origin, std::string_view host);

/// Compares in time independent of where the texts differ.
bool secrets_equal(std::string_view a, std::string_view b);

/// 32 random bytes from /dev/urandom as 64 hex digits; throws when unavailable.
std::string random_secret();

/// The cookie the access token is exchanged for. Cookies are shared by every
/// port of a host name, so the name carries the port: two hosts side by side
/// keep their own.
std::string access_cookie_name(std::uint16_t port);

/// The value of the first `name` parameter of a request target
/// ("/path?a=1&token=x"), as sent; nullopt when there is none.
std::optional<std::string_view> query_value(std::string_view target, std::string_view name);

/// `target` without its `name` parameters (the "?" goes too when nothing is left).
std::string without_query_param(std::string_view target, std::string_view name);

/// Whether a Cookie header holds a cookie `name` whose value is `value`.
bool cookie_matches(std::string_view cookie_header, std::string_view name, std::string_view value);

/// A browser visit of a page (not of an asset or the bridge): a GET or HEAD of
/// "/" or "/index.html", or one that accepts HTML.
bool is_page_visit(std::string_view method, std::string_view path, std::string_view accept);

/// What serve mode needs of a request's head to judge it, before any body is read.
struct RequestHead {
  std::string_view method;
  std::string_view target;  // path and query as sent
  std::string_view path;    // the decoded path
  std::string_view host;
  std::optional<std::string_view> origin;
  std::string_view cookie;
  std::string_view accept;
  std::optional<std::string_view> secret;
  std::optional<std::string_view> content_length;
  bool chunked = false;  // a Transfer-Encoding header is present
};

/// The per-run values a request is checked against.
struct GuardKeys {
  std::uint16_t port = 0;
  std::string token;   // in the printed address, exchanged for the access cookie
  std::string secret;  // in the served page, sent with every bridge call
};

/// Pass: the request goes on to its handler. Refuse: answer `status` with
/// `body` and close. Redirect: 303 to `location`, setting `set_cookie`.
struct Verdict {
  enum class Kind { kPass, kRefuse, kRedirect };
  Kind kind = Kind::kPass;
  int status = 200;
  std::string content_type;
  std::string body;
  std::string location;
  std::string set_cookie;
};

/// Judges a request from its head alone, in this order: Host, Origin (bridge
/// calls), access token or cookie, bridge secret and body size (bridge calls),
/// no body (other requests).
Verdict judge_request(const RequestHead& head, const GuardKeys& keys);

/// `html` with `script` as an inline <script> at the very start of <head>
/// (or of the document when it has no <head>).
std::string inject_into_head(std::string_view html, std::string_view script);

/// The serve transport: a function expression `(command, args) => Promise`
/// posting to the bridge with the secret.
std::string serve_transport_js(std::string_view secret);

}  // namespace ostrel
