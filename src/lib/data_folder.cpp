/*
 * Works out the webview's profile folders from an environment lookup, so callers can pass a fake
 * environment instead of the process's own. On Windows it gives a value for
 * WEBVIEW2_USER_DATA_FOLDER under LOCALAPPDATA. On Linux it joins the XDG data or cache home with
 * the app identifier.
 */
#include "lib/data_folder.hpp"

#include <cstdlib>
#include <filesystem>

#include "lib/app_identity.hpp"

namespace palvinor {
namespace {

std::string joinPath(std::initializer_list<std::string> parts) {
  std::filesystem::path path;
  for (const auto& part : parts) path /= part;
  return path.string();
}

std::string xdgBase(const EnvLookup& env, const char* variable, const char* homeRelative) {
  // Only a non-empty, absolute value is taken; for example, XDG_DATA_HOME=data falls back to
  // $HOME/.local/share.
  if (auto value = env(variable); value && !value->empty() && (*value)[0] == '/') return *value;
  auto home = env("HOME");
  // Without HOME the base falls back to /tmp, for example /tmp/.cache/com.palvinor.desktop for the
  // cache.
  std::string base = home && !home->empty() ? *home : std::string("/tmp");
  return joinPath({base, homeRelative});
}

}  // namespace

EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::string> webview2DataFolderToSet(const EnvLookup& env) {
  // A variable that is set to anything, the empty string included, means the folder is left alone.
  if (env("WEBVIEW2_USER_DATA_FOLDER").has_value()) return std::nullopt;
  auto localAppData = env("LOCALAPPDATA");
  if (!localAppData) return std::nullopt;
  return joinPath({*localAppData, kAppIdentifier, "EBWebView"});
}

std::string linuxWebviewDataFolder(const EnvLookup& env) {
  return joinPath({xdgBase(env, "XDG_DATA_HOME", ".local/share"), kAppIdentifier});
}

std::string linuxWebviewCacheFolder(const EnvLookup& env) {
  return joinPath({xdgBase(env, "XDG_CACHE_HOME", ".cache"), kAppIdentifier});
}

}  // namespace palvinor
