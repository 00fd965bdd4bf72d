/*
 * Judges a serve-mode request from its head alone, passing, refusing or redirecting it, and
 * rewrites served HTML so that the host script comes first. judge_request chains the checks in
 * order: Host, Origin for bridge posts, the exchange of the address's token for a cookie named
 * after the port, that cookie, then the secret and declared length for bridge calls or the absence
 * of a body for others. Query and cookie parsing are plain scans over string_view with no
 * percent-decoding. random_secret produces the per-run texts, and serve_transport_js builds the
 * page's fetch transport around the secret.
 */
#include "serve/http_guard.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace ostrel {

bool host_header_allowed(std::string_view host, std::uint16_t port) {
  const std::string suffix = ":" + std::to_string(port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

bool origin_allowed(std::string_view origin, std::string_view host) {
  // An exact comparison: a trailing slash or an https scheme fails.
  return origin == "http://" + std::string(host);
}

bool secrets_equal(std::string_view a, std::string_view b) {
  // Only a difference in length returns early. Equal lengths are compared over every byte,
  // collecting the XOR differences, so the time does not show where the first mismatch is.
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string random_secret() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  unsigned char bytes[32];
  // A short read fails the stream, and the call throws rather than returning fewer random bytes.
  if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    throw std::runtime_error("cannot read /dev/urandom for the bridge secret");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  for (const unsigned char b : bytes) {
    // High nibble first: 32 bytes give 64 lowercase hex digits.
    secret += kHex[b >> 4];
    secret += kHex[b & 0xF];
  }
  return secret;
}

std::string access_cookie_name(std::uint16_t port) { return "ostrel_" + std::to_string(port); }

namespace {

// The `&`-separated parameters of a target's query, each handed to `visit(name, value, whole)`.
template <typename Visit>
void for_each_param(std::string_view target, Visit visit) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return;
  std::string_view query = target.substr(question + 1);
  while (true) {
    const std::size_t amp = query.find('&');
    // When there is no '&', substr takes the rest. A parameter without '=' is visited with an
    // empty value, and "?" alone or "a&&b" visit empty parameters.
    const std::string_view param = query.substr(0, amp);
    const std::size_t equals = param.find('=');
    visit(param.substr(0, equals),
          equals == std::string_view::npos ? std::string_view() : param.substr(equals + 1), param);
    if (amp == std::string_view::npos) return;
    query.remove_prefix(amp + 1);
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

Verdict refusal(int status, std::string body, std::string content_type = "text/plain; charset=utf-8") {
  return {Verdict::Kind::kRefuse, status, std::move(content_type), std::move(body), {}, {}};
}

constexpr std::string_view kAccessRefusedPage =
    "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Ostrel</title></head>"
    "<body><p>Accès refusé. Ouvrez l'adresse complète affichée au démarrage d'Ostrel (avec son jeton).</p>"
    "</body></html>\n";

}  // namespace

std::string too_large_text() {
  // kBridgeBodyLimit is 64 << 20, so the shift back gives "at most 64 MB".
  return "Payload Too Large: a bridge call is at most " + std::to_string(kBridgeBodyLimit >> 20) + " MB";
}

std::optional<std::string_view> query_value(std::string_view target, std::string_view name) {
  std::optional<std::string_view> found;
  for_each_param(target, [&](std::string_view key, std::string_view value, std::string_view) {
    // Only the first match is kept. A parameter present with an empty value yields an empty view,
    // not nullopt.
    if (!found && key == name) found = value;
  });
  return found;
}

std::string without_query_param(std::string_view target, std::string_view name) {
  // With no '?', the whole target is kept. For example "/a?token=x&b=2" becomes "/a?b=2" and
  // "/a?token=x" becomes "/a".
  std::string out(target.substr(0, target.find('?')));
  char separator = '?';
  for_each_param(target, [&](std::string_view key, std::string_view, std::string_view param) {
    // Every parameter of that name is dropped, not only the first.
    if (key == name) return;
    out += separator;
    out.append(param);
    separator = '&';
  });
  return out;
}

bool cookie_matches(std::string_view cookie_header, std::string_view name, std::string_view value) {
  bool matches = false;
  while (!cookie_header.empty()) {
    const std::size_t semicolon = cookie_header.find(';');
    const std::string_view pair = trimmed(cookie_header.substr(0, semicolon));
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && trimmed(pair.substr(0, equals)) == name) {
      // Every cookie of that name is compared, with the comparison placed before the ||, and any
      // one match is enough.
      matches = secrets_equal(trimmed(pair.substr(equals + 1)), value) || matches;
    }
    if (semicolon == std::string_view::npos) break;
    cookie_header.remove_prefix(semicolon + 1);
  }
  return matches;
}

bool is_page_visit(std::string_view method, std::string_view path, std::string_view accept) {
  if (method != "GET" && method != "HEAD") return false;
  // Any Accept header that mentions text/html counts, whatever the path.
  return path == "/" || path == "/index.html" || accept.find("text/html") != std::string_view::npos;
}

Verdict judge_request(const RequestHead& head, const GuardKeys& keys) {
  // Host comes first, so even a token exchange needs an allowed Host.
  if (!host_header_allowed(head.host, keys.port)) return refusal(403, "Forbidden: unknown host");
  const bool bridge_call = head.method == "POST" && head.path == kBridgePath;
  // An absent Origin passes; only a present one must be the page's own.
  if (bridge_call && head.origin && !origin_allowed(*head.origin, head.host)) {
    return refusal(403, "Forbidden: foreign origin");
  }

  // The printed address's token is traded for a cookie, and the address is
  // sent again without it, so that the token leaves the address bar and the history.
  const bool reads = head.method == "GET" || head.method == "HEAD";
  const std::optional<std::string_view> token = query_value(head.target, kTokenParam);
  const std::string cookie_name = access_cookie_name(keys.port);
  // Only reads exchange a token. A wrong token falls through to the cookie check, so a valid
  // cookie still admits an address that carries an old token.
  if (reads && token && secrets_equal(*token, keys.token)) {
    std::string location = without_query_param(head.target, kTokenParam);
    // "//name" or "/\name" would lead a browser to another host.
    if (!location.starts_with('/') || location.starts_with("//") || location.starts_with("/\\"))
      location = "/";
    return {Verdict::Kind::kRedirect,
            303,
            {},
            {},
            std::move(location),
            cookie_name + "=" + keys.token + "; HttpOnly; SameSite=Strict; Path=/"};
  }
  if (!cookie_matches(head.cookie, cookie_name, keys.token)) {
    if (is_page_visit(head.method, head.path, head.accept)) {
      // Page visits get an HTML explanation, while assets and other requests get plain text.
      return refusal(403, std::string(kAccessRefusedPage), "text/html; charset=utf-8");
    }
    return refusal(403, "Forbidden: missing or wrong access token");
  }

  if (!bridge_call) {
    // Only bridge calls carry a body; the server would read any other whole.
    const bool has_body =
        head.chunked || (head.content_length && !head.content_length->empty() && *head.content_length != "0");
    if (has_body) return refusal(400, "Bad Request: only bridge calls carry a body");
    return {};
  }
  // A missing secret header is compared as empty text.
  if (!secrets_equal(head.secret.value_or(""), keys.secret)) {
    return refusal(403, "Forbidden: missing or wrong bridge secret");
  }
  if (head.content_length) {
    const std::string_view length = *head.content_length;
    // At most 19 digits fit an unsigned long long, so stoull cannot overflow. Signs, spaces or
    // longer values such as "+5" are answered 413 without parsing. A chunked call has no length
    // here and passes.
    if (length.empty() || length.size() > 19 ||
        length.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoull(std::string(length)) > kBridgeBodyLimit) {
      return refusal(413, too_large_text());
    }
  }
  return {};
}

std::string inject_into_head(std::string_view html, std::string_view script) {
  std::string safe_script(script);
  // "</" would end the inline element early.
  for (std::size_t at = 0; (at = safe_script.find("</", at)) != std::string::npos; at += 3) {
    safe_script.replace(at, 2, "<\\/");
  }
  const std::string element = "<script>" + safe_script + "</script>";

  // tolower maps byte to byte, so the positions in the copy equal those in html.
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t insert_at = 0;
  for (std::size_t at = 0; (at = lower.find("<head", at)) != std::string::npos; at += 5) {
    const char next = at + 5 < lower.size() ? lower[at + 5] : '\0';
    // The next character must be '>' or whitespace, so "<header" is skipped. The first real head
    // tag wins; with none, or with one never closed, insert_at stays 0 and the script goes at the
    // start of the document.
    if (next == '>' || std::isspace(static_cast<unsigned char>(next))) {
      const std::size_t close = lower.find('>', at);
      if (close != std::string::npos) insert_at = close + 1;
      break;
    }
  }
  std::string out(html);
  out.insert(insert_at, element);
  return out;
}

// The promise resolves with reply.result when ok is true. It rejects with the host's error text,
// with "host error: HTTP status" when the body is not JSON, or with "host unreachable" when the
// fetch itself fails.
std::string serve_transport_js(std::string_view secret) {
  return R"JS(function (command, args) {
    return fetch(')JS" +
         std::string(kBridgePath) + R"JS(', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ')JS" +
         kSecretHeader + R"JS(': ')JS" + std::string(secret) +
         R"JS(' },
      body: JSON.stringify({ command: command, args: args })
    }).then(
      function (response) {
        return response.json().then(function (reply) {
          if (reply && reply.ok) return reply.result;
          return Promise.reject(reply && typeof reply.error === 'string' ? reply.error : 'invalid reply from the host');
        }, function () {
          return Promise.reject('host error: HTTP ' + response.status);
        });
      },
      function (error) {
        return Promise.reject('host unreachable: ' + (error && error.message ? error.message : String(error)));
      }
    );
  })JS";
}

}  // namespace ostrel
