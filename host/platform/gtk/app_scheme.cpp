/*
 * Answers requests on the app's private scheme with assets from HostCore. register_app_scheme
 * installs serve_request as the handler, passes the core as its user data, and marks the scheme
 * secure and CORS-enabled. Each request is checked with is_app_uri and its path is unescaped.
 * core.serve then gives the body and MIME type, which reach WebKit as an in-memory stream with
 * status 200. Refused, unreadable or failing requests finish with a GIO error instead, and
 * refusals and failures are logged through the core.
 */
#include "platform/gtk/app_scheme.h"

#include <memory>
#include <string>

#include "platform/gtk/app_uri.h"
#include "platform/gtk/gobject_ptr.h"

namespace ostrel::gtk {
namespace {

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  // The GErrorPtr frees the error once finish_error has returned.
  const GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The decompressed body goes to WebKit without a copy: the GBytes owns it.
GObjectPtr<GInputStream> stream_of(std::string body) {
  // The string moves to the heap so its buffer keeps a fixed address while the GBytes points into
  // it; the free function deletes it when the last reference to the bytes goes.
  auto owned = std::make_unique<std::string>(std::move(body));
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
      owned.get()));
  // Released only after the GBytes exists, so the string never has two owners and is never left
  // without one.
  owned.release();  // now owned by `bytes`
  return adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  HostCore& core = *static_cast<HostCore*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_uri(uri)) {
    core.log("warn", "window", "request outside the app refused: " + uri);
    finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED, "Adresse hors de l'application : " + uri);
    return;
  }
  // Decodes escapes such as %20; a null result means the path could not be unescaped.
  const GCharPtr path(g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr));
  if (!path) {
    finish_with_error(request, G_IO_ERROR_INVALID_FILENAME, "Adresse illisible : " + uri);
    return;
  }
  try {
    ServedAsset asset = core.serve(*path.get() != '\0' ? path.get() : "/");
    // The length is read before the next line moves the body out of asset.
    const auto length = static_cast<gint64>(asset.body.size());
    const auto stream = stream_of(std::move(asset.body));
    const auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), asset.mime.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  } catch (const std::exception& error) {
    core.log("error", "window", "asset not served: " + uri + ": " + error.what());
    // Any exception from core.serve becomes NOT_FOUND, and its message is passed to the page.
    finish_with_error(request, G_IO_ERROR_NOT_FOUND, error.what());
  }
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, HostCore& core) {
  // The core pointer is the handler's user data and has no destroy notify, so the core must
  // outlive the context.
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve_request, &core, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace ostrel::gtk
