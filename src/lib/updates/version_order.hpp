#pragma once

#include <string_view>

namespace palvinor {

// Whether `offered` is a later semantic version than `running`
// ("1.0.10" > "1.0.9"; "1.1.0-beta.1" < "1.1.0"; a leading "v" is allowed).
// A version that does not read as MAJOR.MINOR.PATCH is never newer.
bool isNewerVersion(std::string_view offered, std::string_view running);

}  // namespace palvinor
