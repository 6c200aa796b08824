#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor {

// What the billing return listener makes of one request: nothing (no `status`
// pair: answer 404 and keep waiting), or the status value exactly as written
// in the query (not decoded, case kept).
std::optional<std::string> billingReturnStatus(std::string_view requestBytes);

// The page the browser is shown for a status value.
std::string billingReturnPage(std::string_view status);

inline constexpr const char* kBillingReturnEvent = "billing:return";

}  // namespace palvinor
