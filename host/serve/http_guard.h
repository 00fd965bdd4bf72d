#pragma once
// The checks and page rewriting of serve mode, kept apart from the HTTP server
// so they can be tested alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

/// Header carrying the per-run secret on bridge calls.
inline constexpr const char* kSecretHeader = "X-Ostrel-Secret";
/// Path of the bridge.
inline constexpr const char* kBridgePath = "/__ostrel/invoke";

/// The largest bridge request read. The page's biggest call carries one photo
/// (a few MB, about four characters a byte as numbers); anything larger is
/// refused with 413 before it is read.
inline constexpr std::size_t kBridgeBodyLimit = 64u << 20;

/// Only "127.0.0.1:PORT" and "localhost:PORT": any other name is a DNS-rebinding attempt.
bool host_header_allowed(std::string_view host, std::uint16_t port);

/// A present Origin must be the page's own: "http://" + the (already checked) Host.
bool origin_allowed(std::string_view origin, std::string_view host);

/// Compares in time independent of where the texts differ.
bool secrets_equal(std::string_view a, std::string_view b);

/// 32 random bytes from /dev/urandom as 64 hex digits; throws when unavailable.
std::string random_secret();

/// `html` with `script` as an inline <script> at the very start of <head>
/// (or of the document when it has no <head>).
std::string inject_into_head(std::string_view html, std::string_view script);

/// The serve transport: a function expression `(command, args) => Promise`
/// posting to the bridge with the secret.
std::string serve_transport_js(std::string_view secret);

}  // namespace ostrel
