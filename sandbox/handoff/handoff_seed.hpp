#pragma once

#include "core/clock.hpp"
#include "handoff/handoff_store.hpp"

namespace palvinor::sandbox {

// Handoff requests in every state on the demo bots ("Harbor HR Helper" has handoff
// switched off and only closed requests). A second run changes nothing.
void seedHandoffs(HandoffStore& handoffs, TimePoint now);

}  // namespace palvinor::sandbox
