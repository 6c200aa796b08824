#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// The host's own folders and files (the webview profile and cache, the tray
// icon) hold this user's session data, so only this user may read them:
// folders 0700, files 0600. The folders may sit where another user can write
// (a shared /tmp when HOME is unset, a parent left writable), so a link
// planted in their place is never followed.

// Creates `path` as a 0700 folder (missing parents too, 0700 as the XDG
// rules ask), or takes the existing one after checking that it is a real
// folder, not a link, and ours; its mode is narrowed to 0700. Existing parents
// keep their modes (they are the user's own arrangement), but every parent and
// every link on the way must belong to this user or to root.
Status ensurePrivateFolder(const std::string& path);

// Writes `bytes` to `folder`/`name` as a 0600 file, replacing what was there
// in one step: a fresh temporary file (created exclusively, so a link in its
// place fails the creation) renamed over the name (which replaces a link
// rather than writing through it). `folder` must be a private folder of ours.
Status writePrivateFile(const std::string& folder, std::string_view name, std::string_view bytes);

}  // namespace palvinor
