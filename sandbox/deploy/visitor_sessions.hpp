#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.hpp"

namespace palvinor::sandbox {

// A widget or share-page visitor of one bot: who they signed in as, if they had to.
struct Visitor {
  std::string chatbotId;
  std::string email;  // empty for anonymous visitors
};

// Visitor tokens and the e-mailed sign-in codes behind them, in memory. A token belongs to
// one bot: it opens no other bot and no user route.
class VisitorSessions {
 public:
  explicit VisitorSessions(std::function<std::string()> newCode) : newCode_(std::move(newCode)) {}

  std::string open(Visitor visitor, TimePoint now);
  // The token's visitor while it is fresh and of `chatbotId`.
  std::optional<Visitor> find(const std::string& token, const std::string& chatbotId,
                              TimePoint now);

  // A new code for `email` at the bot (replacing an older one); the caller delivers it.
  std::string issueCode(const std::string& chatbotId, const std::string& email, TimePoint now);
  // True once for the right, fresh code; five wrong tries burn it.
  bool redeemCode(const std::string& chatbotId, const std::string& email, const std::string& code,
                  TimePoint now);

 private:
  struct Code {
    std::string digest;
    TimePoint expires;
    int wrongTries = 0;
  };
  struct Session {
    Visitor visitor;
    TimePoint expires;
  };

  std::function<std::string()> newCode_;
  std::mutex mutex_;
  std::map<std::string, Code> codes_;        // by bot and address
  std::map<std::string, Session> sessions_;  // by token digest
};

}  // namespace palvinor::sandbox
