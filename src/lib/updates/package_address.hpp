#pragma once

#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// Whether the updater may fetch from `url`: https with a host, and no user
// part or backslash that another URL reader could see differently. Plain http
// only when `allowLoopbackHttp` (test builds, for the local sandbox) and the
// host is 127.0.0.1, localhost or [::1].
Status checkUpdateAddress(std::string_view url, bool allowLoopbackHttp);

}  // namespace palvinor
