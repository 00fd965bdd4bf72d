// Serve mode's request handling through a real server on loopback: one input
// is the raw bytes of one HTTP request ("$PORT", "$TOKEN", "$COOKIE" and
// "$SECRET" stand for the server's port, its access token and cookie, when it
// has them, and the per-run bridge secret, all learnt as a browser learns them).
// Checks, beyond the sanitizers: a request reaches the bridge only when it
// carries every per-run value and names the loopback host.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "core/asset_store.h"
#include "core/startup_script.h"
#include "fuzz/fuzz_support.h"
#include "serve/http_guard.h"
#include "serve/serve.h"

namespace {

class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) __builtin_trap();
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

std::uint16_t free_port() {
  const Socket probe;
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    __builtin_trap();
  }
  return ntohs(address.sin_port);
}

// Sends `request` and reads the answer to its end ("" when no connection).
// A request the server is still waiting on after `patience` (its body cut
// short, its head unfinished) gets the end of the sending side instead, which
// the server takes as a dropped connection: every exchange ends with the server
// done with the request, so a bridge call is always counted for its own input.
std::string round_trip(std::uint16_t port, std::string_view request, std::chrono::milliseconds patience) {
  const Socket connection;
  const sockaddr_in address = loopback(port);
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return "";
  const timeval limit{10, 0};
  ::setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(connection.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(connection.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close early on a refused request
    sent += static_cast<std::size_t>(n);
  }
  pollfd answer_ready{connection.get(), POLLIN, 0};
  if (::poll(&answer_ready, 1, static_cast<int>(patience.count())) == 0)
    ::shutdown(connection.get(), SHUT_WR);
  std::string answer;
  char buffer[16 * 1024];
  for (ssize_t n; (n = ::recv(connection.get(), buffer, sizeof buffer, 0)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

// The host as serve mode sees it; bridge calls are counted and go to the page's commands.
class FuzzHost final : public ostrel::HostCore {
 public:
  FuzzHost()
      : root_(ostrel::fuzz::make_scratch_folder("ostrel-fuzz-serve")),
        paths_(ostrel::fuzz::scratch_paths(root_)),
        commands_(paths_),
        table_(
            {{"/index.html", "<!doctype html><html><head><title>Ostrel</title></head><body></body></html>"},
             {"/assets/index.js", "console.log(1)"}}),
        assets_(table_.entries(), nullptr) {}

  ostrel::ServedAsset serve(std::string_view path) override { return assets_.serve(path); }
  ostrel::BridgeReply invoke(std::string_view command, const nlohmann::json& args) override {
    ++bridge_calls;
    return commands_.call(command, args);
  }
  std::string startup_script(std::string_view transport_js) const override {
    return ostrel::build_startup_script(transport_js);
  }
  const ostrel::AppPaths& paths() const override { return paths_; }
  void enable_notifications(Notifier) override {}
  void log(std::string_view, std::string_view, std::string_view) override {}

  std::atomic<int> bridge_calls{0};

 private:
  std::filesystem::path root_;
  ostrel::AppPaths paths_;
  ostrel::fuzz::PageCommands commands_;
  ostrel::fuzz::AssetTable table_;
  ostrel::AssetStore assets_;
};

// The first line the server prints: the address a user opens.
std::string printed_address(const std::function<void()>& start) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) __builtin_trap();
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(pipe_fds[1], STDOUT_FILENO);
  start();
  std::string line;
  char c = 0;
  while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n') line += c;
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  return line;
}

std::string header_value(const std::string& response, const std::string& name) {
  const std::size_t at = response.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 4;
  return response.substr(start, response.find("\r\n", start) - start);
}

// The server on its own thread for the life of the process, and what a browser
// learns from it: the address printed (with its access token, if any), the
// cookie that address sets (if any), and the bridge secret in the served page.
struct Server {
  FuzzHost host;
  std::uint16_t port = free_port();
  std::string host_header = "127.0.0.1:" + std::to_string(port);
  std::string target;  // path and query of the printed address
  std::string token;
  std::string cookie;  // "name=value", as a browser sends it back
  std::string secret;

  Server() {
    const std::string address =
        printed_address([this] { std::thread([this] { ostrel::run_serve(host, {port}); }).detach(); });
    std::fprintf(stderr, "fuzz_serve: %s\n", address.c_str());
    const std::size_t path_at = address.find('/', address.find("//") + 2);
    if (path_at == std::string::npos) __builtin_trap();
    target = address.substr(path_at);
    if (const std::size_t at = target.find("token="); at != std::string::npos) token = target.substr(at + 6);

    const std::string head = "Host: " + host_header + "\r\nAccept: text/html\r\n";
    std::string page =
        round_trip(port, "GET " + target + " HTTP/1.1\r\n" + head + "\r\n", std::chrono::seconds(10));
    if (const std::string set_cookie = header_value(page, "Set-Cookie"); !set_cookie.empty()) {
      cookie = set_cookie.substr(0, set_cookie.find(';'));
      page = round_trip(port, "GET / HTTP/1.1\r\n" + head + "Cookie: " + cookie + "\r\n\r\n",
                        std::chrono::seconds(10));
    }
    // The transport script carries the secret as its header's value.
    const std::string marker = std::string(ostrel::kSecretHeader) + "': '";
    const std::size_t at = page.find(marker);
    if (at == std::string::npos) {
      std::fprintf(stderr, "no bridge secret in the page served for %s:\n%s\n", address.c_str(),
                   page.c_str());
      __builtin_trap();
    }
    secret = page.substr(at + marker.size(), 64);
  }

  // Whether a request may reach the bridge: it holds every per-run value and names the loopback host.
  bool may_reach_bridge(const std::string& request) const {
    const auto holds = [&](const std::string& value) { return request.find(value) != std::string::npos; };
    const bool access = (token.empty() && cookie.empty()) || (!token.empty() && holds(token)) ||
                        (!cookie.empty() && holds(cookie.substr(cookie.find('=') + 1)));
    return access && holds(secret) && (holds(host_header) || holds("localhost:" + std::to_string(port)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  std::string request(reinterpret_cast<const char*>(data), size);
  request = ostrel::fuzz::substitute(request, "$PORT", std::to_string(server.port));
  request = ostrel::fuzz::substitute(request, "$SECRET", server.secret);
  request = ostrel::fuzz::substitute(request, "$TOKEN", server.token);
  request = ostrel::fuzz::substitute(request, "$COOKIE", server.cookie);
  const int calls_before = server.host.bridge_calls;
  round_trip(server.port, request, std::chrono::milliseconds(100));
  if (server.host.bridge_calls != calls_before && !server.may_reach_bridge(request)) __builtin_trap();
  return 0;
}
