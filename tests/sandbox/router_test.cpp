/*
 * Checks that Router refuses a second registration of the same method and path shape with a
 * std::logic_error naming the route. Other methods, longer paths and a literal segment beside a
 * parameter are still allowed. Each case builds its own httplib::Server and Router, so routes from
 * earlier cases cannot collide.
 */
#include "http/router.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "http/reply.hpp"

namespace palvinor::sandbox {
namespace {

// Never called: only registration is under test.
Reply unused(Context&) { return ok(nullptr); }

struct Registration {
  std::string method;
  std::string pattern;
};

// Maps the method name to the matching Router call; an unknown name registers nothing.
void registerRoute(Router& router, const Registration& r) {
  if (r.method == "GET") router.get(r.pattern, unused);
  if (r.method == "POST") router.post(r.pattern, unused);
  if (r.method == "PUT") router.put(r.pattern, unused);
  if (r.method == "PATCH") router.patch(r.pattern, unused);
  if (r.method == "DELETE") router.del(r.pattern, unused);
}

// The server runs the first registration that matches, so a second owner of a route would
// silently never answer: the router refuses it at start-up, naming the route.
TEST(Router, EachMethodAndPathHasOneOwner) {
  struct Case {
    const char* name;
    Registration first;
    Registration second;
    std::optional<std::string> refusal;
  };
  // Parameter names do not count, so ":id" and ":conversationId" clash, and the refusal quotes the
  // second pattern.
  const std::vector<Case> cases = {
      {"same method and path",
       {"GET", "/conversations"},
       {"GET", "/conversations"},
       "route registered twice: GET /conversations"},
      {"same path shape, other parameter name",
       {"GET", "/conversations/:id"},
       {"GET", "/conversations/:conversationId"},
       "route registered twice: GET /conversations/:conversationId"},
      {"same path for every method",
       {"DELETE", "/leads"},
       {"DELETE", "/leads"},
       "route registered twice: DELETE /leads"},
      {"other method", {"GET", "/conversations"}, {"POST", "/conversations"}, std::nullopt},
      {"longer path", {"GET", "/conversations"}, {"GET", "/conversations/:id"}, std::nullopt},
      {"literal beside a parameter",
       {"GET", "/handoff/:id"},
       {"GET", "/handoff/analytics"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Server server;
    // The user lookup always finds nobody, since authentication plays no part in registration.
    Router router(server, [](std::string_view) { return std::optional<User>(); });
    registerRoute(router, c.first);
    if (!c.refusal) {
      EXPECT_NO_THROW(registerRoute(router, c.second));
      continue;
    }
    // If the second registration does not throw, the case fails; if it throws, the message must
    // match exactly.
    try {
      registerRoute(router, c.second);
      ADD_FAILURE() << "a second registration was accepted";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(e.what(), *c.refusal);
    }
  }
}

}  // namespace
}  // namespace palvinor::sandbox
