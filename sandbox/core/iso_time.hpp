#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"

namespace palvinor::sandbox {

// UTC with milliseconds, the form JavaScript's Date.toISOString() produces.
std::string toIsoUtc(TimePoint t);

// Reads "YYYY-MM-DDTHH:MM:SS" with optional fraction and a "Z" (the form above and
// Date.toISOString()); anything else, an offset included, is no value.
std::optional<TimePoint> parseIsoUtc(std::string_view text);

}  // namespace palvinor::sandbox
