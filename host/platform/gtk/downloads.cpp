/*
 * Sends every download started in a web context to the user's download folder and tracks it until
 * it ends. The constructor listens for download-started, and on_started adds an entry to active_,
 * keyed by the download, that holds three signal connections. on_decide_destination claims a
 * unique empty file and points WebKit at it, cancelling on any failure. on_failed logs and deletes
 * a claimed file, and on_finished logs a successful save and drops the entry, which the code
 * expects to happen after failed as well.
 */
#include "platform/gtk/downloads.h"

#include <string>
#include <system_error>

#include "platform/gtk/download_names.h"

namespace ostrel::gtk {

std::filesystem::path downloads_folder() {
  // The configured download folder if there is one, otherwise "Downloads" under the home
  // directory.
  if (const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return configured;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

Downloads::Downloads(HostCore& core, WebKitWebContext* context)
    : core_(core),
      started_connection_(context, "download-started", G_CALLBACK(&Downloads::on_started), this) {}

void Downloads::on_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  auto& downloads = *static_cast<Downloads*>(self);
  // operator[] creates the entry; the connections stored in it stay there until on_finished erases
  // it.
  Active& active = downloads.active_[download];
  active.connections.emplace_back(download, "decide-destination",
                                  G_CALLBACK(&Downloads::on_decide_destination), self);
  active.connections.emplace_back(download, "failed", G_CALLBACK(&Downloads::on_failed), self);
  active.connections.emplace_back(download, "finished", G_CALLBACK(&Downloads::on_finished), self);
}

gboolean Downloads::on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer self) {
  auto& downloads = *static_cast<Downloads*>(self);
  const std::string name = safe_download_name(suggested ? suggested : "");
  try {
    const std::filesystem::path folder = downloads_folder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path destination = claim_download_path(folder, name);
    // Recorded before WebKit is told, so on_failed can delete the file if the transfer later
    // fails.
    downloads.active_[download].destination = destination;
    const GCharPtr uri(g_filename_to_uri(destination.c_str(), nullptr, nullptr));
    // The empty file just claimed is ours to fill.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri.get());
  } catch (const std::exception& error) {
    downloads.core_.log("error", "download", "no destination for \"" + name + "\": " + error.what());
    webkit_download_cancel(download);
  }
  // TRUE tells WebKit the destination was handled here, in the cancel case as well.
  return TRUE;
}

void Downloads::on_failed(WebKitDownload* download, GError* error, gpointer self) {
  auto& downloads = *static_cast<Downloads*>(self);
  const auto found = downloads.active_.find(download);
  std::filesystem::path destination;
  if (found != downloads.active_.end()) destination = found->second.destination;
  // Without a destination the download was cancelled here, already logged.
  if (destination.empty() &&
      g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    return;
  }
  downloads.core_.log("error", "download",
                      "download failed" +
                          (destination.empty() ? std::string() : " (" + destination.string() + ")") + ": " +
                          (error ? error->message : "unknown error"));
  // No half-written or empty file that looks like a finished export.
  if (!destination.empty()) {
    std::error_code ignored;
    // The error_code overload keeps a file that is already gone from throwing inside a signal
    // handler.
    std::filesystem::remove(destination, ignored);
  }
  // Cleared so on_finished, which comes next, does not log "saved" for the removed file.
  if (found != downloads.active_.end()) found->second.destination.clear();
}

void Downloads::on_finished(WebKitDownload* download, gpointer self) {
  auto& downloads = *static_cast<Downloads*>(self);
  const auto found = downloads.active_.find(download);
  if (found == downloads.active_.end()) return;
  if (!found->second.destination.empty()) {
    downloads.core_.log("info", "download", "saved " + found->second.destination.string());
  }
  downloads.active_.erase(found);  // "finished" comes last, after "failed" too
}

}  // namespace ostrel::gtk
