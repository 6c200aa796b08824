/*
 * Drives the billing return listener through the harness process. start_billing_return_listener
 * replies with a loopback port. A browser-like GET carrying a status query gets an HTML page, then
 * the harness writes a focus-requested window line and a billing:return event whose payload is the
 * raw status value. The tests also check that the port closes after one status, that requests
 * without a status get 404 while the wait goes on, and that a new listener closes the older one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "harness_process.hpp"
#include "loopback_client.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::getRequest;
using testing::harnessBinary;
using testing::HarnessProcess;
using testing::loopbackExchange;

std::string page(const std::string& heading, const std::string& sentence) {
  return "<!doctype html><meta charset=utf-8><title>Palvinor</title><body "
         "style=\"font-family:system-ui;display:flex;justify-content:center;padding-top:18vh\">"
         "<div style=\"text-align:center\"><h2>" +
         heading + "</h2><p>" + sentence + "</p></div>";
}

// Content-Length counts bytes of the body, so answers are compared byte for byte, headers
// included.
std::string ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

const std::string kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
    "0\r\nConnection: close\r\n\r\n";
const std::string kBackToApp = "You can close this tab and return to the Palvinor desktop app.";

struct BillingHarness {
  HarnessProcess harness{{harnessBinary()}};

  int startListener(int id) {
    auto reply = harness.invoke(id, "start_billing_return_listener");
    EXPECT_TRUE(reply["ok"].is_number_integer()) << reply.dump();
    // A non-integer reply yields 0, which the callers' port checks then reject.
    return reply["ok"].is_number_integer() ? reply["ok"].get<int>() : 0;
  }

  // The lines the listener's status produced, in order.
  std::vector<json> linesUntilEvent() {
    std::vector<json> lines;
    while (auto line = harness.next()) {
      lines.push_back(*line);
      // Reading stops at the first event line, so the window line written before it is returned
      // too.
      if (line->contains("event")) break;
    }
    return lines;
  }
};

bool refusedWithinASecond(int port) {
  // 50 attempts 20 ms apart give the listener about one second to close its port.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (!loopbackExchange(port, getRequest("/return?status=success"))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(BillingReturnListener, AnswersEachStatusByteForByteFocusesAndSendsTheValueUnchanged) {
  struct Case {
    std::string target;
    std::string answer;
    std::string payload;
  };
  // The value is sent exactly as received: "suc%63ess" is not decoded, the path is ignored, the
  // first status wins, an empty value is kept, and everything after the first "=" belongs to the
  // value. Only success and canceled get their own heading; all others show "All set".
  const Case cases[] = {
      {"/return?status=success", ok(page("Payment complete", kBackToApp)), "success"},
      {"/return?status=canceled",
       ok(page("Checkout canceled",
               "No changes were made. You can close this tab and return to the Palvinor desktop "
               "app.")),
       "canceled"},
      {"/return?status=portal", ok(page("All set", kBackToApp)), "portal"},
      {"/return?status=suc%63ess", ok(page("All set", kBackToApp)), "suc%63ess"},
      {"/anything?status=success", ok(page("Payment complete", kBackToApp)), "success"},
      {"/return?x=1&status=success&status=canceled", ok(page("Payment complete", kBackToApp)),
       "success"},
      {"/return?status=", ok(page("All set", kBackToApp)), ""},
      {"/return?flag&status=a=b", ok(page("All set", kBackToApp)), "a=b"},
  };
  BillingHarness billing;
  int id = 0;
  for (const auto& c : cases) {
    int port = billing.startListener(++id);
    ASSERT_GT(port, 0);
    EXPECT_EQ(loopbackExchange(port, getRequest(c.target)), c.answer) << c.target;
    EXPECT_EQ(billing.linesUntilEvent(),
              (std::vector<json>{{{"window", "focus-requested"}},
                                 {{"event", "billing:return"}, {"payload", c.payload}}}))
        << c.target;
    // Each listener serves a single status, after which its port refuses connections.
    EXPECT_TRUE(refusedWithinASecond(port)) << c.target;
  }
}

TEST(BillingReturnListener, RequestsWithoutAStatusGet404AndTheListenerKeepsWaiting) {
  BillingHarness billing;
  int port = billing.startListener(1);
  EXPECT_EQ(loopbackExchange(port, getRequest("/favicon.ico")), kNotFound);
  EXPECT_EQ(loopbackExchange(port, getRequest("/return?state=success")), kNotFound);
  EXPECT_EQ(loopbackExchange(port, getRequest("/return?status")), kNotFound);
  EXPECT_EQ(loopbackExchange(port, "garbage without a target"), kNotFound);
  EXPECT_EQ(loopbackExchange(port, ""), kNotFound);
  // Nothing reached the page so far.
  EXPECT_EQ(billing.harness.next(std::chrono::milliseconds(300)), std::nullopt);
  EXPECT_EQ(loopbackExchange(port, getRequest("/return?status=success")),
            ok(page("Payment complete", kBackToApp)));
  EXPECT_EQ(billing.linesUntilEvent().back(),
            json({{"event", "billing:return"}, {"payload", "success"}}));
}

TEST(BillingReturnListener, StartingAListenerClosesTheOlderOne) {
  BillingHarness billing;
  int first = billing.startListener(1);
  int second = billing.startListener(2);
  ASSERT_NE(first, second);
  EXPECT_TRUE(refusedWithinASecond(first));
  // Only the newer one reports, and only its own status.
  EXPECT_EQ(loopbackExchange(second, getRequest("/return?status=canceled")).has_value(), true);
  EXPECT_EQ(billing.linesUntilEvent(),
            (std::vector<json>{{{"window", "focus-requested"}},
                               {{"event", "billing:return"}, {"payload", "canceled"}}}));
  EXPECT_TRUE(refusedWithinASecond(second));
  // A listener that already served its status leaves the next one untouched.
  int third = billing.startListener(3);
  EXPECT_EQ(loopbackExchange(third, getRequest("/return?status=portal")),
            ok(page("All set", kBackToApp)));
  EXPECT_EQ(billing.linesUntilEvent().back()["payload"], "portal");
}

}  // namespace
}  // namespace palvinor
