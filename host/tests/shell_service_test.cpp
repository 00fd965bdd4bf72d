/*
 * Checks which addresses the shell service lets through, and that refused or malformed open
 * requests never reach the opener. The second test registers the service on a dispatcher with a
 * recording callback in place of a launcher, so what was opened can be compared at the end.
 */
#include "core/shell_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel {
namespace {

TEST(ShellAddressRule, OnlyWebMailAndPhoneAddressesPass) {
  // Only lowercase http, https, mailto and tel addresses pass here. Other schemes, upper case, a
  // leading space and the empty string are all refused.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://www.example.org/page", true},
      {"http://example.org", true},
      {"https://a/", true},
      {"mailto:chef@example.org", true},
      {"tel:0102030405", true},
      {"tel:+33102030405", false},  // \w must follow the scheme directly
      {"https://", false},
      {"https://x", false},  // nothing after the first word character
      {"HTTPS://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"/home/user/doc.pdf", false},
      {" https://example.org", false},
      {"", false},
  };
  for (const auto& [address, allowed] : cases) EXPECT_EQ(shell_address_allowed(address), allowed) << address;
}

TEST(ShellService, OpensAllowedAddressesAndRefusesOthersWithoutStartingAnything) {
  std::vector<std::string> opened;
  Dispatcher dispatcher;
  register_shell_service(dispatcher, [&opened](const std::string& address) { opened.push_back(address); });

  EXPECT_TRUE(dispatcher.call_from_page("plugin:shell|open", {{"path", "https://example.org/a"}}).ok);
  const BridgeReply refused =
      dispatcher.call_from_page("plugin:shell|open", {{"path", "file:///etc/passwd"}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "address not allowed to be opened: file:///etc/passwd");
  // A request without a "path" argument is rejected as well.
  EXPECT_FALSE(dispatcher.call_from_page("plugin:shell|open", nlohmann::json::object()).ok);
  // Neither the refused address nor the malformed request reached the callback.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
}

}  // namespace
}  // namespace ostrel
