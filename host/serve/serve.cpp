// Serve mode: the asset table and the bridge over HTTP, on 127.0.0.1 only.
#include "serve/serve.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/page_json.h"
#include "serve/http_guard.h"

namespace ostrel {
namespace {

// Every answer goes out as it is, with its length, whatever Accept-Encoding the
// request sends. cpp-httplib (built with Brotli and zlib, as Debian's is)
// compresses a body given through set_content at its highest quality on every
// request that allows it: over a second for the page's main script. A body
// given through a sized content provider is sent as is.
void send_as_is(httplib::Response& res, std::string body, const std::string& content_type) {
  if (body.empty()) {  // nothing to compress, and a provider of length 0 would send no length
    res.set_content(std::string(), content_type);
    return;
  }
  const auto stored = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(stored->size(), content_type,
                           [stored](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(stored->data() + offset, length);
                           });
}

// A refused request's body is never read: the connection is closed after the answer.
httplib::Server::HandlerResponse refuse(httplib::Response& res, const std::string& reason, int status = 403,
                                        const std::string& content_type = "text/plain; charset=utf-8") {
  res.status = status;
  res.set_header("Connection", "close");
  send_as_is(res, reason, content_type);
  return httplib::Server::HandlerResponse::Handled;
}

std::optional<std::string_view> header(const httplib::Request& req, const char* name) {
  const auto found = req.headers.find(name);
  if (found == req.headers.end()) return std::nullopt;
  return std::string_view(found->second);
}

// Everything a request can be refused for is in its headers, and is checked
// before its body is read: a process without the token and the secret cannot
// make the host hold what it sends.
httplib::Server::HandlerResponse check_headers(const httplib::Request& req, httplib::Response& res,
                                               const GuardKeys& keys) {
  const RequestHead head{.method = req.method,
                         .target = req.target,
                         .path = req.path,
                         .host = header(req, "Host").value_or(""),
                         .origin = header(req, "Origin"),
                         .cookie = header(req, "Cookie").value_or(""),
                         .accept = header(req, "Accept").value_or(""),
                         .secret = header(req, kSecretHeader),
                         .content_length = header(req, "Content-Length"),
                         .chunked = req.has_header("Transfer-Encoding")};
  const Verdict verdict = judge_request(head, keys);
  switch (verdict.kind) {
    case Verdict::Kind::kPass:
      return httplib::Server::HandlerResponse::Unhandled;
    case Verdict::Kind::kRefuse:
      return refuse(res, verdict.body, verdict.status, verdict.content_type);
    case Verdict::Kind::kRedirect:
      res.status = verdict.status;
      res.set_header("Location", verdict.location);
      res.set_header("Set-Cookie", verdict.set_cookie);
      res.set_header("Cache-Control", "no-store");
      res.set_header("Referrer-Policy", "no-referrer");
      return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

void serve_asset(HostCore& core, const std::string& startup_script, const httplib::Request& req,
                 httplib::Response& res) {
  try {
    ServedAsset asset = core.serve(req.path);
    if (asset.mime.starts_with("text/html")) {
      // The page must find the host object before its own scripts run.
      res.set_header("Cache-Control", "no-store");
      send_as_is(res, inject_into_head(asset.body, startup_script), asset.mime);
    } else {
      res.set_header("Cache-Control", "no-cache");
      send_as_is(res, std::move(asset.body), asset.mime);
    }
  } catch (const std::exception& e) {
    core.log("error", "serve", e.what());
    res.status = 404;
    send_as_is(res, e.what(), "text/plain; charset=utf-8");
  }
}

void answer_bridge(HostCore& core, std::string_view body, httplib::Response& res) {
  nlohmann::json reply = nlohmann::json::object();
  try {
    const nlohmann::json call = parse_page_json(body);
    const auto command = call.is_object() ? call.find("command") : call.end();
    if (!call.is_object() || command == call.end() || !command->is_string()) {
      throw std::runtime_error("invalid bridge call: expected {command, args}");
    }
    static const nlohmann::json kNoArgs = nlohmann::json::object();
    const auto args = call.find("args");
    const nlohmann::json& given_args = args == call.end() ? kNoArgs : *args;  // no copy of a photo
    BridgeReply answer = core.invoke(command->get<std::string>(), given_args);
    reply["ok"] = answer.ok;
    if (answer.ok) {
      reply["result"] = std::move(answer.result);
    } else {
      reply["error"] = std::move(answer.error);
    }
  } catch (const std::exception& e) {
    reply["ok"] = false;
    reply["error"] = e.what();
  }
  res.set_header("Cache-Control", "no-store");
  send_as_is(res, page_json_text(reply), "application/json");
}

// SIGTERM and SIGINT stop the server. The handler only writes a byte to a
// pipe (all it may safely do, on whichever thread the signal lands); a waiter
// thread reads it and stops the server.
int g_stop_pipe_write = -1;

extern "C" void on_stop_signal(int) {
  const char signalled = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_stop_pipe_write, &signalled, 1);
}

class StopOnSignal {
 public:
  explicit StopOnSignal(httplib::Server& server) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("cannot create the stop pipe");
    g_stop_pipe_write = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    waiter_ = std::thread([this, &server] {
      char byte = 0;
      while (::read(pipe_[0], &byte, 1) < 0 && errno == EINTR) {
      }
      if (byte == 1) server.stop();
    });
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;
  ~StopOnSignal() {
    const char finished = 0;  // wakes the waiter when no signal came
    [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &finished, 1);
    waiter_.join();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    g_stop_pipe_write = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }

 private:
  int pipe_[2] = {-1, -1};
  std::thread waiter_;
};

}  // namespace

int run_serve(HostCore& core, const ServeOptions& options) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed browser tab must not end the host
  GuardKeys keys{.port = 0, .token = random_secret(), .secret = random_secret()};
  const std::string startup_script = core.startup_script(serve_transport_js(keys.secret));

  httplib::Server server;
  server.set_keep_alive_timeout(1);  // idle connections must not delay a stop
  // One request per connection: after a refusal the server would otherwise read
  // the unread body as the next request, and a request line has no length limit.
  server.set_keep_alive_max_count(1);
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "ostrel: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(options.port));
    return 1;
  }
  keys.port = static_cast<std::uint16_t>(port);

  // The pre-routing handler runs once the headers are read, before any body.
  server.set_pre_routing_handler(
      [&keys](const httplib::Request& req, httplib::Response& res) { return check_headers(req, res, keys); });
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    serve_asset(core, startup_script, req, res);
  });
  server.Post(kBridgePath, [&](const httplib::Request&, httplib::Response& res,
                               const httplib::ContentReader& read_content) {
    // Read here, with the limit, as the headers passed: a chunked body has no length to check first.
    std::string body;
    bool too_large = false;
    const bool complete = read_content([&](const char* data, std::size_t length) {
      too_large = length > kBridgeBodyLimit - body.size();
      if (!too_large) body.append(data, length);
      return !too_large;
    });
    if (too_large) {
      refuse(res, too_large_text(), 413);
    } else if (!complete) {
      refuse(res, "Bad Request: incomplete body", 400);
    } else {
      answer_bridge(core, body, res);
    }
  });

  const StopOnSignal stop_on_signal(server);
  // The token is printed for the user who started the host, never written to the log.
  core.log("info", "serve", "serving on http://127.0.0.1:" + std::to_string(port) + "/");
  std::printf("Ostrel: http://127.0.0.1:%d/?%s=%s\n", port, kTokenParam, keys.token.c_str());
  std::fflush(stdout);
  const bool clean = server.listen_after_bind();
  core.log("info", "serve", "stopped");
  return clean ? 0 : 1;
}

}  // namespace ostrel
