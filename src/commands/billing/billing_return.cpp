/*
 * Extracts the status from the browser's billing return request and picks the page shown for it.
 */
#include "commands/billing/billing_return.hpp"

#include "commands/loopback/loopback_answer.hpp"
#include "commands/loopback/loopback_request.hpp"

namespace palvinor {

std::optional<std::string> billingReturnStatus(std::string_view requestBytes) {
  // Invalid UTF-8 is replaced rather than rejected, so a mangled request still yields its query.
  auto query = requestQuery(utf8WithReplacement(requestBytes));
  if (!query) return std::nullopt;
  return firstValue(splitQuery(*query), "status");
}

std::string billingReturnPage(std::string_view status) {
  if (status == "success") return closeTabPage("Payment complete", kReturnToAppSentence);
  if (status == "canceled") {
    return closeTabPage(
        "Checkout canceled",
        "No changes were made. You can close this tab and return to the Palvinor desktop app.");
  }
  // Any other status, including an empty one, gets the neutral page.
  return closeTabPage("All set", kReturnToAppSentence);
}

}  // namespace palvinor
