/*
 * Serves the "plugin:sql|" commands on SQLite files. Every use of the connection map happens
 * inside a closure given to worker_.run, and Worker is a single thread taking jobs from a
 * mutex-guarded queue. load resolves a "sqlite:" string to a file and opens it once; execute runs
 * a script and reports changes; select returns rows as objects; close drops one connection or all
 * of them.
 */
#include "core/sql_service.h"

#include <pthread.h>

#include <csignal>
#include <system_error>

#include "core/command_args.h"

namespace ostrel {
namespace fs = std::filesystem;

Worker::Worker() : thread_([this] { loop(); }) {}

// stopping_ is set under the lock before notifying, so the loop cannot miss it. join then waits
// for the jobs still queued, which run because the loop returns only once the queue is empty.
Worker::~Worker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Worker::post(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::loop() {
  pthread_setname_np(pthread_self(), "sql-worker");
  // Signals are for the main thread (serve mode stops on SIGTERM there).
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

namespace {

[[noreturn]] void fail(sqlite3* handle) {
  throw CommandError("error returned from database: (code: " +
                     std::to_string(sqlite3_extended_errcode(handle)) + ") " + sqlite3_errmsg(handle));
}

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void bind_values(sqlite3* handle, sqlite3_stmt* statement, const nlohmann::json& given) {
  // A null values binds nothing, and SQLite treats unbound parameters as NULL. A binary values,
  // which parse_page_json makes from an array such as [1, 2, 3], is widened back into a number
  // array first.
  if (given.is_null()) return;
  // Values that happen to be all small numbers arrive as a byte array.
  const nlohmann::json values =
      given.is_binary()
          ? nlohmann::json(std::vector<int>(given.get_binary().begin(), given.get_binary().end()))
          : given;
  if (!values.is_array()) throw CommandError("invalid args `values`: expected a sequence");
  // Extra values are ignored, and parameters beyond the values stay unbound. Parameter i+1 takes
  // values[i] because SQLite numbers parameters from one.
  const int count = std::min(sqlite3_bind_parameter_count(statement), static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& value = values[static_cast<std::size_t>(i)];
    const int index = i + 1;
    int rc = SQLITE_OK;
    if (value.is_null()) {
      rc = sqlite3_bind_null(statement, index);
    } else if (value.is_boolean()) {
      rc = sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer() &&
               !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
      rc = sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    } else if (value.is_number()) {
      rc = sqlite3_bind_double(statement, index, value.get<double>());
    } else {
      // Text as is; arrays and objects as their JSON text.
      const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
      // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because text is destroyed at
      // the end of this block.
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(handle);
  }
}

nlohmann::json column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    // A blob goes back as an array of byte numbers, the same shape in which the page sends byte
    // arrays.
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      nlohmann::json array = nlohmann::json::array();
      for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) array.push_back(bytes[i]);
      return array;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// If the preloaded database cannot be opened, construction itself throws, with the cause appended
// to the message.
SqlService::SqlService(fs::path config_dir) : config_dir_(std::move(config_dir)) {
  try {
    load(kPreloadedDatabase);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("cannot open the preloaded database: ") + e.what());
  }
}

SqlService::~SqlService() {
  // Connections close on the worker, the only thread that uses them.
  worker_.run([this] { connections_.clear(); });
}

fs::path SqlService::database_file(const std::string& db) const {
  const std::size_t colon = db.find(':');
  const std::string scheme = colon == std::string::npos ? db : db.substr(0, colon);
  if (colon == std::string::npos || scheme != "sqlite") throw CommandError("unsupported datatype: " + scheme);
  const fs::path path = db.substr(colon + 1);
  if (path.empty()) throw CommandError("invalid connection string: " + db);
  return path.is_absolute() ? path : config_dir_ / path;
}

// Must be called inside a worker_.run closure, as its callers are, because connections_ is read
// here without a lock.
sqlite3* SqlService::connection(const std::string& db) {
  const auto it = connections_.find(db);
  if (it == connections_.end()) throw CommandError("database " + db + " not loaded");
  return it->second.get();
}

nlohmann::json SqlService::load(const std::string& db) {
  // The file is resolved before queueing, so a bad connection string throws on the calling thread.
  // Loading a name that is already open returns it without reopening.
  const fs::path file = database_file(db);
  return worker_.run([this, db, file]() -> nlohmann::json {
    if (connections_.contains(db)) return db;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
      throw CommandError("cannot create the folder " + file.parent_path().string() + ": " + ec.message());
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is owned before rc is checked, because sqlite3_open_v2 can return a handle even
    // when it fails and fail reads the error message from it.
    Connection handle(raw);
    if (rc != SQLITE_OK) fail(handle.get());
    // SQLite leaves foreign key enforcement off for each new connection, so it is switched on
    // here.
    if (sqlite3_exec(handle.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail(handle.get());
    }
    connections_.emplace(db, std::move(handle));
    return db;
  });
}

nlohmann::json SqlService::execute(const std::string& db, const std::string& query,
                                   const nlohmann::json& values) {
  return worker_.run([&]() -> nlohmann::json {
    sqlite3* handle = connection(db);
    std::int64_t rows_affected = 0;
    // A script of several statements runs them all; each gets the bound values it names.
    const char* next = query.c_str();
    while (*next) {
      sqlite3_stmt* raw = nullptr;
      const char* tail = nullptr;
      // tail points past the statement just prepared. A failure stops the script, and statements
      // that already ran stay applied.
      if (sqlite3_prepare_v2(handle, next, -1, &raw, &tail) != SQLITE_OK) fail(handle);
      const Statement statement(raw);
      next = tail;
      if (!statement) continue;  // only white space or a comment
      bind_values(handle, statement.get(), values);
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      }
      if (rc != SQLITE_DONE) fail(handle);
      // Example: "INSERT ...; INSERT ...;" yields [2, rowid of the second insert]. Rows produced
      // by a statement are stepped through and discarded.
      rows_affected += sqlite3_changes(handle);
    }
    return nlohmann::json::array(
        {rows_affected, static_cast<std::int64_t>(sqlite3_last_insert_rowid(handle))});
  });
}

nlohmann::json SqlService::select(const std::string& db, const std::string& query,
                                  const nlohmann::json& values) {
  return worker_.run([&]() -> nlohmann::json {
    sqlite3* handle = connection(db);
    sqlite3_stmt* raw = nullptr;
    // Only the first statement is prepared; any text after it is ignored.
    if (sqlite3_prepare_v2(handle, query.c_str(), -1, &raw, nullptr) != SQLITE_OK) fail(handle);
    const Statement statement(raw);
    nlohmann::json rows = nlohmann::json::array();
    if (!statement) return rows;
    bind_values(handle, statement.get(), values);
    const int columns = sqlite3_column_count(statement.get());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      nlohmann::json row = nlohmann::json::object();
      for (int c = 0; c < columns; ++c)
        row[sqlite3_column_name(statement.get(), c)] = column_value(statement.get(), c);
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(handle);
    return rows;
  });
}

nlohmann::json SqlService::close(const std::optional<std::string>& db) {
  return worker_.run([&]() -> nlohmann::json {
    if (!db) {
      connections_.clear();
      return nullptr;
    }
    // Without db, every connection is closed. A named db that is not open is an error rather than
    // a no-op.
    if (connections_.erase(*db) == 0) throw CommandError("database " + *db + " not loaded");
    return nullptr;
  });
}

void SqlService::register_commands(Dispatcher& dispatcher) {
  dispatcher.add("plugin:sql|load", [this](const nlohmann::json& json) -> nlohmann::json {
    return load(CommandArgs(json, "load").text("db"));
  });
  // A missing "values" argument becomes an empty array, which binds nothing.
  const auto values_of = [](const CommandArgs& args) {
    const nlohmann::json* values = args.value("values");
    return values ? *values : nlohmann::json::array();
  };
  dispatcher.add("plugin:sql|execute", [this, values_of](const nlohmann::json& json) -> nlohmann::json {
    const CommandArgs args(json, "execute");
    return execute(args.text("db"), args.text("query"), values_of(args));
  });
  dispatcher.add("plugin:sql|select", [this, values_of](const nlohmann::json& json) -> nlohmann::json {
    const CommandArgs args(json, "select");
    return select(args.text("db"), args.text("query"), values_of(args));
  });
  dispatcher.add("plugin:sql|close", [this](const nlohmann::json& json) -> nlohmann::json {
    return close(CommandArgs(json, "close").optional_text("db"));
  });
}

}  // namespace ostrel
