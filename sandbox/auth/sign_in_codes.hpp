#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

struct SignInCodePolicy {
  std::chrono::seconds lifetime{600};
  int maxWrongAttempts = 5;
  std::chrono::seconds requestWindow{600};
  // Code requests allowed per address within the window; 0 lifts the limit.
  int maxRequestsPerWindow = 5;
};

// Makes the six digits of a new code.
using CodeGenerator = std::function<std::string()>;
CodeGenerator randomCodes();
CodeGenerator fixedCode(std::string code);

// One-time sign-in codes by e-mail address. A new code replaces the previous one; only a
// hash of it is kept.
class SignInCodes {
 public:
  struct Issued {
    std::string code;
  };
  struct RateLimited {
    std::int64_t retryAfterSeconds;
  };
  enum class Check { Accepted, Wrong, Exhausted, Missing };

  SignInCodes(Database& db, SignInCodePolicy policy, CodeGenerator generator);

  std::variant<Issued, RateLimited> issue(const std::string& email, TimePoint now);
  // Accepted uses the code up. The last allowed wrong attempt kills it (Exhausted);
  // a code that expired or was never issued is Missing.
  Check check(const std::string& email, std::string_view code, TimePoint now);

 private:
  Database& db_;
  SignInCodePolicy policy_;
  CodeGenerator generator_;
};

}  // namespace palvinor::sandbox
