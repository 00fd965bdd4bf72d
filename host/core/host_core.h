#pragma once
// The host's core as the transports (the desktop window, serve mode) see it.
// One instance per process; every page call goes through invoke().

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

struct AssetEntry;  // core/asset_table.h

/// The per-user folders the host works in (XDG on Linux; all under one
/// directory when --data-dir is given).
struct AppPaths {
  std::filesystem::path data_dir;          // application data: haccp_photos, haccp.db
  std::filesystem::path config_dir;        // application configuration: haccp_database.db
  std::filesystem::path log_dir;           // haccp-debug.log.log
  std::filesystem::path webview_data_dir;  // web view profile (IndexedDB, localStorage)
  std::filesystem::path webview_cache_dir;

  /// XDG folders, or everything under `data_dir_override` when set.
  static AppPaths resolve(const std::optional<std::filesystem::path>& data_dir_override);
};

/// An asset ready to send: decompressed body and its MIME type.
struct ServedAsset {
  std::string path;  // the table entry actually served (after fallbacks)
  std::string mime;
  std::string body;
};

/// A bridge answer: either a JSON result or an error text for the page.
struct BridgeReply {
  bool ok = false;
  nlohmann::json result;  // when ok
  std::string error;      // when !ok

  static BridgeReply success(nlohmann::json value) { return {true, std::move(value), {}}; }
  static BridgeReply failure(std::string text) { return {false, nullptr, std::move(text)}; }
};

class HostCore {
 public:
  /// Registers the services in start-up order; throws std::runtime_error on a
  /// start-up failure (the caller ends the process with a fatal error).
  /// Serves the asset table embedded in the executable (link ostrel_assets).
  static std::unique_ptr<HostCore> start(const AppPaths& paths);
  /// The same over a given asset table (tests, tools).
  static std::unique_ptr<HostCore> start(const AppPaths& paths, std::span<const AssetEntry> assets);
  virtual ~HostCore() = default;

  /// Asset lookup with fallbacks; throws std::runtime_error when even
  /// "index.html" is missing.
  virtual ServedAsset serve(std::string_view path) = 0;

  /// One page call: permission check for "plugin:" commands, then the handler.
  /// Never throws; every failure becomes an error text. Calls run one at a time.
  /// Photos travel as arrays of up to a million numbers. Byte results
  /// (read_binary_file) are json binary values, and byte arguments may be json
  /// binary values or arrays: transports read request text with parse_page_json
  /// and write results with page_json_text (core/page_json.h), which turn byte
  /// arrays into binary values and back, several times faster than parse/dump.
  virtual BridgeReply invoke(std::string_view command, const nlohmann::json& args) = 0;

  /// The start-up script every served page gets before its own scripts:
  /// defines window.__OSTREL_HOST__ around `transport_js`, a function
  /// expression `(command, args) => Promise` that carries one call to the host,
  /// and adds the link script.
  virtual std::string startup_script(std::string_view transport_js) const = 0;

  virtual const AppPaths& paths() const = 0;

  /// Shows one desktop notification; throws std::runtime_error when it cannot.
  using Notifier = std::function<void(const std::string& title, const std::string& body)>;

  /// Offers the page the notification service (transports that can show
  /// notifications call this before the first page loads): grants the
  /// notification capability and adds `notification` {isPermissionGranted,
  /// requestPermission, sendNotification} to the host object of the start-up script.
  virtual void enable_notifications(Notifier notifier) = 0;

  /// Host log (all levels to stdout and the log file).
  virtual void log(std::string_view level, std::string_view component, std::string_view message) = 0;
};

}  // namespace ostrel
