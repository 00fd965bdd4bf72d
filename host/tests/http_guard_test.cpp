/*
 * Tests the request checks used by serve mode. They cover which Host and Origin headers pass,
 * random secrets and exact comparison, reading the token from the query and the cookie from its
 * header, and judge_request. judge_request trades a correct token for an HttpOnly cookie through a
 * redirect, and after that requires the cookie on every page and asset, and the cookie plus the
 * secret header on the bridge. The file also checks how the startup script is built and placed
 * first inside the page's head.
 */
#include "serve/http_guard.h"

#include <gtest/gtest.h>

#include "core/startup_script.h"

namespace ostrel {
namespace {

TEST(HttpGuard, OnlyTheLoopbackNamesWithTheServedPortPass) {
  EXPECT_TRUE(host_header_allowed("127.0.0.1:4317", 4317));
  EXPECT_TRUE(host_header_allowed("localhost:4317", 4317));
  for (const char* host : {"127.0.0.1:4318", "127.0.0.1", "evil.example:4317", "localhost.evil.example:4317",
                           "0.0.0.0:4317", "[::1]:4317", ""}) {
    EXPECT_FALSE(host_header_allowed(host, 4317)) << host;
  }
  // The Origin must be plain http to the same host and port. "null" and https are refused.
  EXPECT_TRUE(origin_allowed("http://127.0.0.1:4317", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("http://evil.example", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("null", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("https://127.0.0.1:4317", "127.0.0.1:4317"));
}

TEST(HttpGuard, SecretsAreRandomAndComparedExactly) {
  const std::string a = random_secret();
  const std::string b = random_secret();
  // A secret is 64 lowercase hex characters. A shorter prefix or an empty string never compares
  // equal.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(secrets_equal(a, a));
  EXPECT_FALSE(secrets_equal(a, b));
  EXPECT_FALSE(secrets_equal(a, a.substr(0, 63)));
  EXPECT_FALSE(secrets_equal(a, ""));
}

TEST(HttpGuard, QueryAndCookieParsing) {
  // The first `token` wins, and an empty value is kept as "". The key must match whole, and only
  // text after '?' counts as the query.
  EXPECT_EQ(query_value("/?token=abc", "token"), "abc");
  EXPECT_EQ(query_value("/x?a=1&token=abc&token=def", "token"), "abc");
  EXPECT_EQ(query_value("/x?token=", "token"), "");
  EXPECT_EQ(query_value("/x?tokens=abc&atoken=abc", "token"), std::nullopt);
  EXPECT_EQ(query_value("/token=abc", "token"), std::nullopt);

  // Every `token` pair is removed and the other parameters keep their order. The '?' goes too when
  // nothing is left.
  const std::vector<std::pair<std::string, std::string>> stripped = {
      {"/?token=abc", "/"},           {"/index.html?a=1&token=abc&b=2", "/index.html?a=1&b=2"},
      {"/?token=abc&token=def", "/"}, {"/plain", "/plain"},
      {"/?tokens=1", "/?tokens=1"},
  };
  for (const auto& [target, expected] : stripped) EXPECT_EQ(without_query_param(target, "token"), expected);

  // Spaces around the name and value are trimmed. Any entry among duplicates may match. The name
  // and value must both match exactly, so a different port's name, an extra '=' or a name buried
  // in another value fails.
  EXPECT_TRUE(cookie_matches("ostrel_4317=abc", "ostrel_4317", "abc"));
  EXPECT_TRUE(cookie_matches("a=1;  ostrel_4317 = abc ;b=2", "ostrel_4317", "abc"));
  EXPECT_TRUE(cookie_matches("ostrel_4317=old; ostrel_4317=abc", "ostrel_4317", "abc"));
  for (const char* header : {"", "ostrel_4317=abd", "ostrel_4317=ab", "ostrel_4318=abc", "xostrel_4317=abc",
                             "ostrel_4317", "ostrel_4317=abc=", "a=ostrel_4317=abc"}) {
    EXPECT_FALSE(cookie_matches(header, "ostrel_4317", "abc")) << header;
  }
}

// One request through the whole check, as the server hands it over.
class JudgeRequest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kPort = 4317;
  // The cookie's name is "ostrel_" plus the port, and its value is the token.
  GuardKeys keys_{kPort, std::string(64, 't'), std::string(64, 's')};
  std::string cookie_ = "ostrel_4317=" + std::string(64, 't');

  // The head keeps views of its texts, and `path` is the target up to the first '?'.
  RequestHead get(std::string_view target, std::string_view cookie = "") const {
    RequestHead head;
    head.method = "GET";
    head.target = target;
    head.path = target.substr(0, target.find('?'));
    head.host = "127.0.0.1:4317";
    head.cookie = cookie;
    return head;
  }
  // A bridge call is a POST to kBridgePath that carries the secret header and a body length.
  RequestHead bridge(std::string_view cookie) const {
    RequestHead head = get(kBridgePath, cookie);
    head.method = "POST";
    head.secret = keys_.secret;
    head.content_length = "20";
    return head;
  }
};

TEST_F(JudgeRequest, TheTokenIsTradedForACookieWhichAloneOpensPageAssetsAndBridge) {
  using Kind = Verdict::Kind;
  const std::string right = "/?token=" + keys_.token;
  const std::string wrong = "/?token=" + std::string(64, 'x');

  // A correct token gets a 303 redirect to the same target without the token, together with a
  // cookie set HttpOnly, SameSite=Strict on Path=/.
  const Verdict exchange = judge_request(get(right), keys_);
  EXPECT_EQ(exchange.kind, Kind::kRedirect);
  EXPECT_EQ(exchange.status, 303);
  EXPECT_EQ(exchange.location, "/");
  EXPECT_EQ(exchange.set_cookie, cookie_ + "; HttpOnly; SameSite=Strict; Path=/");
  EXPECT_EQ(judge_request(get("/index.html?lang=fr&token=" + keys_.token), keys_).location,
            "/index.html?lang=fr");
  // A target that would send the browser to another host goes to the page's root instead.
  EXPECT_EQ(judge_request(get("//evil.example/?token=" + keys_.token), keys_).location, "/");
  EXPECT_EQ(judge_request(get("/\\evil.example/?token=" + keys_.token), keys_).location, "/");

  struct Case {
    const char* what;
    RequestHead head;
    Kind kind;
    int status;
  };
  const std::string other_cookie = "ostrel_4317=" + std::string(64, 'u');
  const std::string wrong_port_cookie = "ostrel_4318=" + keys_.token;
  RequestHead foreign_host = get("/", cookie_);
  foreign_host.host = "evil.example:4317";
  RequestHead foreign_origin = bridge(cookie_);
  foreign_origin.origin = "http://evil.example";
  RequestHead no_secret = bridge(cookie_);
  no_secret.secret.reset();
  // The head only views its texts: this one must outlive it.
  const std::string bridge_with_token = "/__ostrel/invoke?token=" + std::string(64, 't');
  RequestHead token_on_bridge = bridge("");
  token_on_bridge.target = bridge_with_token;
  RequestHead body_on_page = get("/", cookie_);
  body_on_page.chunked = true;
  const std::vector<Case> cases = {
      {"page without token or cookie", get("/"), Kind::kRefuse, 403},
      {"asset without token or cookie", get("/assets/index.js"), Kind::kRefuse, 403},
      {"bridge without cookie", bridge(""), Kind::kRefuse, 403},
      {"page with a wrong token", get(wrong), Kind::kRefuse, 403},
      {"page with the cookie", get("/", cookie_), Kind::kPass, 200},
      {"asset with the cookie", get("/assets/index.js", cookie_), Kind::kPass, 200},
      {"bridge with the cookie and the secret", bridge(cookie_), Kind::kPass, 200},
      {"cookie with a wrong value", get("/", other_cookie), Kind::kRefuse, 403},
      {"cookie of another port", get("/", wrong_port_cookie), Kind::kRefuse, 403},
      {"foreign Host with the right cookie", foreign_host, Kind::kRefuse, 403},
      {"foreign Origin with the right cookie", foreign_origin, Kind::kRefuse, 403},
      {"bridge with the cookie but no secret", no_secret, Kind::kRefuse, 403},
      {"token on a bridge call is not traded", token_on_bridge, Kind::kRefuse, 403},
      {"body on a page request", body_on_page, Kind::kRefuse, 400},
  };
  for (const Case& c : cases) {
    const Verdict verdict = judge_request(c.head, keys_);
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    EXPECT_EQ(verdict.status, c.status) << c.what;
    // No answer, passed or refused, may echo the token or the secret back.
    EXPECT_EQ(verdict.body.find(keys_.token), std::string::npos) << c.what;
    EXPECT_EQ(verdict.body.find(keys_.secret), std::string::npos) << c.what;
  }

  // Checked first: a foreign Host learns nothing of the access check.
  EXPECT_EQ(judge_request(foreign_host, keys_).body, "Forbidden: unknown host");
  RequestHead foreign_with_token = get(right);
  foreign_with_token.host = "evil.example:4317";
  EXPECT_EQ(judge_request(foreign_with_token, keys_).kind, Kind::kRefuse);
}

TEST_F(JudgeRequest, ARefusedPageVisitIsToldInFrenchWhatToOpen) {
  RequestHead asset = get("/assets/index.js");
  // A refused asset gets a short plain-text answer.
  const Verdict plain = judge_request(asset, keys_);
  EXPECT_EQ(plain.content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(plain.body, "Forbidden: missing or wrong access token");

  RequestHead deep_link = get("/reports");
  deep_link.accept = "text/html,application/xhtml+xml";
  // A request counts as a page visit when it is for "/" or "/index.html", or when it accepts
  // text/html. Those get a French HTML page that tells the user to open the full address printed
  // at startup.
  for (const RequestHead& page : {get("/"), get("/index.html"), deep_link}) {
    const Verdict refused = judge_request(page, keys_);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.content_type, "text/html; charset=utf-8");
    EXPECT_NE(
        refused.body.find("Accès refusé. Ouvrez l'adresse complète affichée au démarrage d'Ostrel (avec son "
                          "jeton)."),
        std::string::npos);
  }
}

TEST(HttpGuard, ScriptGoesFirstInHead) {
  // The script goes right after the opening head tag, whatever its case or attributes. "<header>"
  // does not count as a head tag, and without a head the script is put first in the document.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<!doctype html><html><head><title>t</title></head></html>",
       "<!doctype html><html><head><script>S</script><title>t</title></head></html>"},
      {"<HTML><HEAD lang=\"fr\"><meta></HEAD>", "<HTML><HEAD lang=\"fr\"><script>S</script><meta></HEAD>"},
      {"<header>x</header>", "<script>S</script><header>x</header>"},
      {"<p>no head</p>", "<script>S</script><p>no head</p>"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(inject_into_head(html, "S"), expected);
  // A "</script>" inside the script is escaped as "<\/script>", so it cannot close the injected
  // tag early.
  EXPECT_EQ(inject_into_head("<head></head>", "a('</script>')"),
            "<head><script>a('<\\/script>')</script></head>");
}

TEST(StartupScript, DefinesTheHostObjectAroundTheTransportAndTheLinkScript) {
  // The transport expression passed in is placed into the script as is. The host object is defined
  // as non-writable, and links are opened through "plugin:shell|open". serve_transport_js puts the
  // secret into the X-Ostrel-Secret header of its requests.
  const std::string script = build_startup_script("TRANSPORT_FN");
  EXPECT_NE(script.find("var transport = TRANSPORT_FN;"), std::string::npos);
  EXPECT_NE(script.find("'__OSTREL_HOST__'"), std::string::npos);
  EXPECT_NE(script.find("writable: false"), std::string::npos);
  EXPECT_NE(script.find("'plugin:shell|open', { path: href }"), std::string::npos);
  EXPECT_NE(script.find("link.target !== '_blank'"), std::string::npos);
  EXPECT_NE(serve_transport_js("abc").find("'X-Ostrel-Secret': 'abc'"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
