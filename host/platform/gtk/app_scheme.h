#pragma once
// The private scheme ostrel://localhost/ that serves the stored page.

#include <webkit2/webkit2.h>

#include "core/host_core.h"

namespace ostrel::gtk {

/// Serves ostrel://localhost/… from the core's asset table on `context`, marked
/// secure and CORS-enabled so the page is a secure context. `core` must outlive
/// the context.
void register_app_scheme(WebKitWebContext* context, HostCore& core);

}  // namespace ostrel::gtk
