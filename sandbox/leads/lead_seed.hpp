#pragma once

#include "core/clock.hpp"
#include "leads/lead_store.hpp"

namespace palvinor::sandbox {

// Leads of "Acme Support" (the demo bot with its lead form on), spread over the last two
// months so that every date range shows a different set. A second run changes nothing.
void seedLeads(LeadStore& leads, TimePoint now);

}  // namespace palvinor::sandbox
