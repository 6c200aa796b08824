#pragma once

#include <httplib.h>

#include <string>

namespace palvinor::sandbox {

// The download host's part of self-updates, served from `folder`:
//   GET /desktop/latest.json    the folder's latest.json
//   GET /desktop/files/NAME     the folder's file NAME (a plain file name only)
// The folder is made by tests or by hand: packages signed with `minisign -S`
// and a manifest naming them (docs/sandbox.md).
void addUpdateRoutes(httplib::Server& server, std::string folder);

}  // namespace palvinor::sandbox
