#pragma once
// The desktop window backend. Everything platform-specific (GTK/WebKitGTK on
// Linux; a WebView2 backend on Windows) sits behind this one function.

#include <optional>

#include "core/host_core.h"

namespace ostrel {

struct WindowOptions {
  bool smoke_test = false;  // --smoke-test: load, check the host object, print timings, exit
  bool automation = false;  // --automation: a WebDriver server may drive the window
};

/// Opens the window "main", runs the event loop until it closes, returns the exit code.
int run_window(HostCore& core, const WindowOptions& options, int argc, char** argv);

}  // namespace ostrel
