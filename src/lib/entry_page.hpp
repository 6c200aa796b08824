#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// The built page carries the signed-out screen between these two comments, so
// its first paint shows the sign-in screen before any script has run
// (ui/build/prerender.mjs; the UI's copy: ui/core/session/startState.ts).
inline constexpr std::string_view kSignedOutStart = "<!--signed-out-->";
inline constexpr std::string_view kSignedOutEnd = "<!--/signed-out-->";

// The page for a user with a stored session: everything from the first comment
// through the second cut out, so the UI starts loading instead of flashing the
// sign-in screen. A page without both comments, in order, comes back unchanged.
std::string withoutSignedOutScreen(std::string page);

// Whether an app-scheme path names the entry page.
bool isEntryPagePath(std::string_view path);

}  // namespace palvinor
