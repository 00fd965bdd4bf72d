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
  return origin == "http://" + std::string(host);
}

bool secrets_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string random_secret() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  unsigned char bytes[32];
  if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    throw std::runtime_error("cannot read /dev/urandom for the bridge secret");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  for (const unsigned char b : bytes) {
    secret += kHex[b >> 4];
    secret += kHex[b & 0xF];
  }
  return secret;
}

std::string inject_into_head(std::string_view html, std::string_view script) {
  std::string safe_script(script);
  // "</" would end the inline element early.
  for (std::size_t at = 0; (at = safe_script.find("</", at)) != std::string::npos; at += 3) {
    safe_script.replace(at, 2, "<\\/");
  }
  const std::string element = "<script>" + safe_script + "</script>";

  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t insert_at = 0;
  for (std::size_t at = 0; (at = lower.find("<head", at)) != std::string::npos; at += 5) {
    const char next = at + 5 < lower.size() ? lower[at + 5] : '\0';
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
