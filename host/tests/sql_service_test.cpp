/*
 * Exercises the SQL service against real SQLite files in throw-away folders. A "sqlite:<name>"
 * connection string is resolved against the service's folder unless the name is absolute. It must
 * be loaded before use, except for the preloaded database, and can be closed only once. execute
 * reports changes, select returns rows as JSON objects, and failures surface as CommandError.
 */
#include "core/sql_service.h"

#include <gtest/gtest.h>

#include "core/asset_table.h"
#include "core/command_args.h"
#include "tests/test_support.h"

namespace ostrel {
namespace {

using nlohmann::json;
using testing::TempDir;

TEST(SqlService, StartCreatesTheEmptyPreloadedDatabaseInTheConfigurationFolder) {
  TempDir dir;
  const AppPaths paths = AppPaths::resolve(dir.path());
  const auto core = HostCore::start(paths, {});
  const auto file = paths.config_dir / "haccp_database.db";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(paths.log_dir / "haccp-debug.log.log"));

  // The preloaded connection is open: a second handle sees no tables in it.
  SqlService sql(paths.config_dir);
  // A second service on the same folder reaches the preloaded database without loading it.
  // sqlite_master is empty, so starting the host left no tables behind.
  EXPECT_EQ(sql.select(kPreloadedDatabase, "SELECT name FROM sqlite_master", json::array()), json::array());
}

TEST(SqlService, ResultShapesOfExecuteAndSelect) {
  TempDir dir;
  SqlService sql(dir.path());
  const std::string db = "sqlite:haccp.db";
  EXPECT_EQ(sql.load(db), db);
  EXPECT_TRUE(std::filesystem::exists(dir / "haccp.db"));

  sql.execute(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, temp REAL, ok INTEGER, note TEXT)", {});
  // execute answers [changed rows, last inserted id]. The first insert gives [1, 1] and the second
  // [1, 2]. The update then changes both rows while the last id stays 2, hence [2, 2].
  EXPECT_EQ(sql.execute(db, "INSERT INTO t (name, temp, ok, note) VALUES (?, ?, ?, ?)",
                        {"Frigo 1", 3.5, true, nullptr}),
            json::array({1, 1}));
  EXPECT_EQ(sql.execute(db, "INSERT INTO t (name, temp, ok, note) VALUES (?, ?, ?, ?)",
                        {"Frigo 2", -18, false, json{{"a", 1}}}),
            json::array({1, 2}));
  EXPECT_EQ(sql.execute(db, "UPDATE t SET ok = 1", {}), json::array({2, 2}));

  const json rows = sql.select(db, "SELECT id, name, temp AS degrees, ok, note FROM t ORDER BY id", {});
  // Keys come from column names or aliases. A null parameter reads back as null, -18 stays an
  // integer, and the object parameter was stored as its JSON text.
  EXPECT_EQ(rows, json::parse(R"([
    {"id": 1, "name": "Frigo 1", "degrees": 3.5, "ok": 1, "note": null},
    {"id": 2, "name": "Frigo 2", "degrees": -18, "ok": 1, "note": "{\"a\":1}"}
  ])"));
  EXPECT_EQ(sql.select(db, "SELECT * FROM t WHERE name = ?", {"none"}), json::array());
}

TEST(SqlService, ConnectionStringsForeignKeysAndErrors) {
  TempDir dir;
  SqlService sql(dir / "config");
  // Constructing the service creates the missing folder and the preloaded database file in it.
  EXPECT_TRUE(std::filesystem::exists(dir / "config/haccp_database.db"));  // folder created

  // An absolute path after the scheme is used as is, and loading creates its missing parent
  // folder.
  const std::string absolute = "sqlite:" + (dir / "elsewhere/abs.db").string();
  sql.load(absolute);
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere/abs.db"));

  sql.execute(absolute,
              "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
              "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent(id));",
              {});
  try {
    sql.execute(absolute, "INSERT INTO child (parent_id) VALUES (?)", {42});
    FAIL() << "foreign keys must be enforced";
  } catch (const CommandError& e) {
    EXPECT_NE(std::string(e.what()).find("FOREIGN KEY constraint failed"), std::string::npos) << e.what();
  }

  // A non-sqlite scheme, a database never loaded and invalid SQL all throw CommandError. The
  // second close throws because the first one ended the connection.
  EXPECT_THROW(sql.load("postgres:x"), CommandError);
  EXPECT_THROW(sql.select("sqlite:never-loaded.db", "SELECT 1", {}), CommandError);
  EXPECT_THROW(sql.select(absolute, "SELECT nonsense FROM", {}), CommandError);
  EXPECT_EQ(sql.close(absolute), nullptr);
  EXPECT_THROW(sql.close(absolute), CommandError);
}

TEST(SqlService, TheHostCallsItThroughTheDispatcher) {
  TempDir dir;
  SqlService sql(dir.path());
  Dispatcher dispatcher;
  sql.register_commands(dispatcher);
  const BridgeReply reply = dispatcher.call_internal(
      "plugin:sql|select",
      {{"db", kPreloadedDatabase}, {"query", "SELECT 1 AS one"}, {"values", json::array()}});
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_EQ(reply.result, json::parse(R"([{"one": 1}])"));
}

}  // namespace
}  // namespace ostrel
