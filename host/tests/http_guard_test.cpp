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
  EXPECT_TRUE(origin_allowed("http://127.0.0.1:4317", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("http://evil.example", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("null", "127.0.0.1:4317"));
  EXPECT_FALSE(origin_allowed("https://127.0.0.1:4317", "127.0.0.1:4317"));
}

TEST(HttpGuard, SecretsAreRandomAndComparedExactly) {
  const std::string a = random_secret();
  const std::string b = random_secret();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(secrets_equal(a, a));
  EXPECT_FALSE(secrets_equal(a, b));
  EXPECT_FALSE(secrets_equal(a, a.substr(0, 63)));
  EXPECT_FALSE(secrets_equal(a, ""));
}

TEST(HttpGuard, ScriptGoesFirstInHead) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<!doctype html><html><head><title>t</title></head></html>",
       "<!doctype html><html><head><script>S</script><title>t</title></head></html>"},
      {"<HTML><HEAD lang=\"fr\"><meta></HEAD>", "<HTML><HEAD lang=\"fr\"><script>S</script><meta></HEAD>"},
      {"<header>x</header>", "<script>S</script><header>x</header>"},
      {"<p>no head</p>", "<script>S</script><p>no head</p>"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(inject_into_head(html, "S"), expected);
  EXPECT_EQ(inject_into_head("<head></head>", "a('</script>')"),
            "<head><script>a('<\\/script>')</script></head>");
}

TEST(StartupScript, DefinesTheHostObjectAroundTheTransportAndTheLinkScript) {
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
