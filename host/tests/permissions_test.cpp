/*
 * Checks which page commands reach their handlers: the exact permission sets granted, the 17
 * commands they allow, the exact refusal texts for everything else, the host's own commands that
 * pass apart from those sets, and notifications, which work only once enable_notifications has
 * been called. Most tests go through HostCore::invoke on a core started over a temporary data
 * folder.
 */
#include "core/permissions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/asset_table.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

using testing::TempDir;

class PermissionTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // dir_ is declared first, so its folder exists before the core starts over it.
  std::unique_ptr<HostCore> core_ = HostCore::start(AppPaths::resolve(dir_.path()), {});
};

TEST(PermissionSet, GrantsExactlyTheFivePermissionSetsOfMainCapability) {
  EXPECT_EQ(kCapability, "main-capability");
  const std::vector<std::string_view> sets(granted_permission_sets().begin(),
                                           granted_permission_sets().end());
  // The vectors are compared in order, so the sets must also come in this order.
  EXPECT_EQ(sets, (std::vector<std::string_view>{"core:path:default", "shell:default", "fs:default",
                                                 "fs:allow-read", "fs:allow-exists"}));
}

TEST_F(PermissionTest, EveryGrantedCommandPassesTheCheckAndReachesItsHandler) {
  // All 17 commands must be allowed by the check and must also have a handler.
  ASSERT_EQ(granted_commands().size(), 17u);
  for (const std::string_view command : granted_commands()) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(command_allowed(command));
    // Empty arguments: the handler runs and complains about them, the check does not refuse.
    const BridgeReply reply = core_->invoke(command, nlohmann::json::object());
    // A failure is allowed only if it comes from the handler; the texts "not allowed by ACL" and
    // "not found" belong to the check and the lookup.
    if (!reply.ok) {
      EXPECT_EQ(reply.error.find("not allowed by ACL"), std::string::npos) << reply.error;
      EXPECT_EQ(reply.error.find("not found"), std::string::npos) << reply.error;
    }
  }
}

TEST_F(PermissionTest, SqlLoggingAndUnknownServiceCommandsAreRefusedWithTheExactText) {
  // Refused commands include sql, logging, fs write and remove, and any command of an unknown
  // plugin.
  const std::vector<std::string> refused = {
      "plugin:sql|load", "plugin:sql|execute",   "plugin:sql|select", "plugin:sql|close",
      "plugin:log|log",  "plugin:fs|write_file", "plugin:fs|remove",  "plugin:unknown|anything",
  };
  for (const std::string& command : refused) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(command_allowed(command));
    // The arguments would satisfy a handler, so any refusal can only come from the check.
    const BridgeReply reply = core_->invoke(command, {{"db", "sqlite:x.db"}, {"level", 3}, {"message", "m"}});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "Command " + command + " not allowed by ACL");
  }
  // Refused without running: the load would have created the file.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.db"));
}

TEST_F(PermissionTest, TheHostsOwnCommandsAreOutsideThePermissionSet) {
  for (const char* command :
       {"create_dir_all", "write_binary_file", "read_binary_file", "remove_file", "read_directory"}) {
    // These five host commands pass the check even though no permission set lists them.
    EXPECT_TRUE(command_allowed(command)) << command;
  }
  const std::string photos = (dir_ / "haccp_photos").string();
  EXPECT_TRUE(core_->invoke("create_dir_all", {{"path", photos}}).ok);
  const BridgeReply listing = core_->invoke("read_directory", {{"path", photos}});
  ASSERT_TRUE(listing.ok) << listing.error;
  // A folder that was just created lists as an empty array.
  EXPECT_EQ(listing.result, nlohmann::json::array());
}

TEST_F(PermissionTest, UnknownHostCommandIsAnErrorText) {
  const BridgeReply reply = core_->invoke("no_such_command", nlohmann::json::object());
  EXPECT_FALSE(reply.ok);
  // An unknown command without a plugin prefix gets the "not found" text, while an unknown plugin
  // command gets the ACL text.
  EXPECT_EQ(reply.error, "Command no_such_command not found");
}

TEST_F(PermissionTest, NotificationCapabilityIsGrantedOnlyByATransportThatShowsNotifications) {
  ASSERT_EQ(notification_permission_sets().size(), 1u);
  EXPECT_EQ(notification_permission_sets()[0], "notification:default");
  // Serve mode never enables it: the commands are refused and the host object has no `notification`.
  for (const std::string_view command : notification_commands()) {
    const BridgeReply reply = core_->invoke(command, {{"title", "t"}});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, refusal_text(command));
  }
  EXPECT_NE(core_->startup_script("T").find("WITH_NOTIFICATIONS = false"), std::string::npos);

  std::vector<std::pair<std::string, std::string>> shown;
  // The callback stands in for the transport that shows notifications, and notify hands it the
  // title and body.
  core_->enable_notifications(
      [&shown](const std::string& title, const std::string& body) { shown.emplace_back(title, body); });
  EXPECT_NE(core_->startup_script("T").find("WITH_NOTIFICATIONS = true"), std::string::npos);
  // Once enabled, the permission questions answer granted without asking anyone.
  EXPECT_EQ(core_->invoke("plugin:notification|is_permission_granted", {}).result, true);
  EXPECT_EQ(core_->invoke("plugin:notification|request_permission", {}).result, "granted");
  const BridgeReply sent =
      core_->invoke("plugin:notification|notify",
                    {{"title", "⚠️ Alerte Refroidissement"}, {"body", "Poulet: 115 min"}});
  ASSERT_TRUE(sent.ok) << sent.error;
  const BridgeReply missing = core_->invoke("plugin:notification|notify", {{"body", "b"}});
  EXPECT_FALSE(missing.ok);
  // The error text begins with "invalid args".
  EXPECT_EQ(missing.error.rfind("invalid args", 0), 0u) << missing.error;
  // Only the valid notify call reached the callback, with its title and body unchanged.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"⚠️ Alerte Refroidissement", "Poulet: 115 min"}}));
}

}  // namespace
}  // namespace ostrel
