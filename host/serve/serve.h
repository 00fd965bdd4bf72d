#pragma once
// Serve mode: the asset table and the bridge over HTTP on 127.0.0.1 only.

#include <cstdint>

#include "core/host_core.h"

namespace ostrel {

struct ServeOptions {
  uint16_t port = 0;  // 0 picks a free port
};

/// Serves until the process is stopped; prints "Ostrel: http://127.0.0.1:PORT/?token=TOKEN" when
/// ready. Only a browser that opened that address (and so holds its access cookie) is served.
int run_serve(HostCore& core, const ServeOptions& options);

}  // namespace ostrel
