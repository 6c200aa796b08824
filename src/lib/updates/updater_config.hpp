#pragma once

#include <string>

#include "lib/updates/updater.hpp"

namespace palvinor {

// The build's manifest address, public key, running version and platform for
// an updater replacing `installTarget`; plain http on loopback only in test
// builds.
UpdaterConfig updaterConfigFromBuild(std::string installTarget);

// Where the running program was started from, read before any update could
// rename a new file over it.
std::string runningProgramPath();

}  // namespace palvinor
