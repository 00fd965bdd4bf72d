#pragma once
// "plugin:sql|…": SQLite files opened by connection string "sqlite:<path>",
// the path taken under the configuration folder unless absolute. Every
// statement runs on the service's own worker thread, one at a time.

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/dispatcher.h"

namespace ostrel {

inline constexpr const char* kPreloadedDatabase = "sqlite:haccp_database.db";

/// A single worker thread running queued jobs in order.
class Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  /// Runs `job` on the worker and waits for its result (exceptions travel back).
  template <typename Job>
  auto run(Job job) -> decltype(job()) {
    // Shared: the worker may still hold the task while the waiting caller returns.
    auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
    auto result = task->get_future();
    post([task] { (*task)(); });
    return result.get();
  }

 private:
  void post(std::function<void()> job);
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

class SqlService {
 public:
  /// Opens the preloaded connection; throws std::runtime_error when it cannot.
  explicit SqlService(std::filesystem::path config_dir);
  ~SqlService();

  /// Each returns the command's JSON result; throws CommandError with the page's text.
  nlohmann::json load(const std::string& db);
  nlohmann::json execute(const std::string& db, const std::string& query, const nlohmann::json& values);
  nlohmann::json select(const std::string& db, const std::string& query, const nlohmann::json& values);
  nlohmann::json close(const std::optional<std::string>& db);

  /// The file a connection string names.
  std::filesystem::path database_file(const std::string& db) const;

  /// Registers load, execute, select, close; `this` must outlive `dispatcher`.
  void register_commands(Dispatcher& dispatcher);

 private:
  struct Closer {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  sqlite3* connection(const std::string& db);

  std::filesystem::path config_dir_;
  std::map<std::string, Connection> connections_;  // touched only on the worker
  Worker worker_;  // declared last: stopped (joined) before the connections close
};

}  // namespace ostrel
