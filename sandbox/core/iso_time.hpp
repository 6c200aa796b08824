#pragma once

#include <string>

#include "core/clock.hpp"

namespace palvinor::sandbox {

// UTC with milliseconds, the form JavaScript's Date.toISOString() produces.
std::string toIsoUtc(TimePoint t);

}  // namespace palvinor::sandbox
