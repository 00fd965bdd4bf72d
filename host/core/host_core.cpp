// The host's core: the services in start-up order behind one dispatch core.
#include "core/host_core.h"

#include <pthread.h>

#include <mutex>

#include "core/asset_store.h"
#include "core/command_args.h"
#include "core/dispatcher.h"
#include "core/file_commands.h"
#include "core/fs_service.h"
#include "core/logger.h"
#include "core/path_service.h"
#include "core/shell_service.h"
#include "core/sql_service.h"
#include "core/startup_script.h"

namespace ostrel {
namespace {

// Appears only in the start-up log record.
constexpr const char* kHostVersion = "1.0.0";

// "plugin:log|log" levels, as numbered by the page's logging API.
std::string_view log_level_name(std::int64_t level) {
  // Levels 1 to 4 map to trace, debug, info and warn; any other number, 0, 5 and negatives
  // included, is logged as error.
  switch (level) {
    case 1:
      return "trace";
    case 2:
      return "debug";
    case 3:
      return "info";
    case 4:
      return "warn";
    default:
      return "error";
  }
}

// Owns every service and the dispatcher. The handlers capture this or the services, so the
// services must outlive the dispatcher's use of them.
class HostCoreImpl final : public HostCore {
 public:
  // Members are built in declaration order, so assets_ gets a callback that writes through a
  // logger_ that already exists. Commands are registered in the body, after every member is built,
  // and the start-up record is written last.
  HostCoreImpl(const AppPaths& paths, std::span<const AssetEntry> assets)
      : paths_(paths),
        sql_(std::make_unique<SqlService>(paths.config_dir)),
        fs_(std::make_unique<FsService>(paths)),
        logger_(std::make_unique<Logger>(paths.log_dir)),
        files_(paths.data_dir / kPhotoFolderName),
        assets_(assets, [this](std::string_view message) { logger_->write("debug", "assets", message); }) {
    register_path_service(dispatcher_, paths_);
    sql_->register_commands(dispatcher_);
    fs_->register_commands(dispatcher_);
    register_shell_service(dispatcher_, open_with_desktop);
    dispatcher_.add("plugin:log|log", [this](const nlohmann::json& json) -> nlohmann::json {
      const CommandArgs args(json, "log");
      const std::string component = args.optional_text("location").value_or("webview");
      logger_->write(log_level_name(args.integer("level")), component, args.text("message"));
      return nullptr;
    });
    register_file_commands(dispatcher_, files_);
    logger_->write(
        "info", "host",
        std::string("Ostrel ") + kHostVersion + " started; data folder " + paths_.data_dir.string());
  }

  ServedAsset serve(std::string_view path) override { return assets_.serve(path); }

  // The lock serialises page calls, so handlers such as the file readers never run at the same
  // time. A failure is logged at debug level and still returned to the page.
  BridgeReply invoke(std::string_view command, const nlohmann::json& args) override {
    const std::lock_guard lock(dispatch_mutex_);
    BridgeReply reply = dispatcher_.call_from_page(command, args);
    if (!reply.ok) logger_->write("debug", "bridge", std::string(command) + ": " + reply.error);
    return reply;
  }

  std::string startup_script(std::string_view transport_js) const override {
    return build_startup_script(transport_js, dispatcher_.notifications_granted());
  }

  // A second call does nothing and keeps the first notifier. The handlers are added before
  // grant_notifications, so the grant is recorded only once they exist. The dispatch lock is not
  // taken here, which is why the header asks for this call before the first page loads.
  void enable_notifications(Notifier notifier) override {
    if (dispatcher_.notifications_granted()) return;
    dispatcher_.add("plugin:notification|is_permission_granted",
                    [](const nlohmann::json&) -> nlohmann::json { return true; });
    dispatcher_.add("plugin:notification|request_permission",
                    [](const nlohmann::json&) -> nlohmann::json { return "granted"; });
    dispatcher_.add("plugin:notification|notify",
                    [notifier = std::move(notifier)](const nlohmann::json& json) -> nlohmann::json {
                      const CommandArgs args(json, "notify");
                      // title is required, and a missing body becomes an empty string.
                      notifier(args.text("title"), args.optional_text("body").value_or(""));
                      return nullptr;
                    });
    dispatcher_.grant_notifications();
  }

  const AppPaths& paths() const override { return paths_; }

  void log(std::string_view level, std::string_view component, std::string_view message) override {
    logger_->write(level, component, message);
  }

 private:
  // Members in start-up order; the dispatcher, whose handlers point into them, goes first.
  AppPaths paths_;
  std::unique_ptr<SqlService> sql_;
  std::unique_ptr<FsService> fs_;
  std::unique_ptr<Logger> logger_;
  FileCommands files_;
  AssetStore assets_;
  Dispatcher dispatcher_;
  std::mutex dispatch_mutex_;
};

}  // namespace

std::unique_ptr<HostCore> HostCore::start(const AppPaths& paths, std::span<const AssetEntry> assets) {
  // Names the calling thread "main".
  pthread_setname_np(pthread_self(), "main");
  return std::make_unique<HostCoreImpl>(paths, assets);
}

}  // namespace ostrel
