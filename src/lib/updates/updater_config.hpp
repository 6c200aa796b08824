#pragma once

#include <string>

#include "lib/updates/updater.hpp"

namespace palvinor {

// The build's manifest address, public key and running version, replacing
// `installTarget`.
UpdaterConfig updaterConfigFromBuild(std::string installTarget);

// Where the running program was started from, read before any update could
// rename a new file over it.
std::string runningProgramPath();

}  // namespace palvinor
