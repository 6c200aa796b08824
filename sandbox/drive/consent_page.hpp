#pragma once

#include <string>

#include "http/reply.hpp"

namespace palvinor::sandbox {

// The stand-in for Google's consent screen: who is asking (escaped), and "Deny" and
// "Allow" as buttons of one form that posts the state back.
Reply consentPage(const std::string& email, const std::string& state);

// A page that ends the visit: the outcome, or why the link no longer works.
Reply consentOutcomePage(int status, const std::string& title, const std::string& message);

// What every consent page is sent with: nothing but its own stylesheet may load or run,
// forms go only back to the sandbox, no other site may frame it, and the state in its
// address never leaves for another site in a Referer.
std::string consentPagePolicy();

}  // namespace palvinor::sandbox
