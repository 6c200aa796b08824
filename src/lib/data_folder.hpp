#pragma once

#include <functional>
#include <optional>
#include <string>

namespace palvinor {

// Reads one environment variable: nullopt when it is not set at all (which
// differs from being set to the empty string).
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

EnvLookup processEnvironment();

// The Windows rule for the webview profile: the value WEBVIEW2_USER_DATA_FOLDER
// must be given for this process, or nullopt when the variable is to be left
// alone (already set, even empty, or no LOCALAPPDATA to build it from).
std::optional<std::string> webview2DataFolderToSet(const EnvLookup& env);

// The Linux rule: the webview's data goes to a folder named by the identifier
// under the XDG data home ($XDG_DATA_HOME, else $HOME/.local/share). Cache goes
// under the XDG cache home likewise. Relative XDG values are ignored, as the
// XDG base directory rules require.
std::string linuxWebviewDataFolder(const EnvLookup& env);
std::string linuxWebviewCacheFolder(const EnvLookup& env);

}  // namespace palvinor
