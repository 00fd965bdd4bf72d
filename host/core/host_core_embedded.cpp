// Kept in its own file: only executables that link the generated asset table
// (ostrel_assets) pull it in, so tests can link the core without the page build.
#include "core/asset_table.h"
#include "core/host_core.h"

namespace ostrel {

std::unique_ptr<HostCore> HostCore::start(const AppPaths& paths) { return start(paths, embedded_assets()); }

}  // namespace ostrel
