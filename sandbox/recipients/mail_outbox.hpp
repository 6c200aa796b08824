#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "recipients/recipient_store.hpp"

namespace palvinor::sandbox {

// What one e-mailing did: who got it and whether nobody was configured, so the account
// owner got it instead.
struct Delivery {
  std::vector<std::string> recipients;
  bool usedFallbackToOwner = false;
};

struct OutgoingMail {
  std::string id;
  std::string chatbotId;
  std::string type;  // a recipient type: which list it went to
  std::string subject;
  std::string body;
  std::string createdAt;
};

// The sandbox sends no mail: each message is recorded here instead, with its recipients,
// so tests and developers can see what would have gone out.
class MailOutbox {
 public:
  MailOutbox(Database& db, RecipientStore& recipients);

  // Sends to the stored recipients of the mail's bot and type, or to `ownerEmail` when
  // there are none.
  Delivery deliver(const OutgoingMail& mail, const std::string& ownerEmail);
  // A mail to named people (an invitation), whatever the bot's recipient lists say.
  void record(const OutgoingMail& mail, const std::vector<std::string>& recipients);

  // The latest mails about the given bots, newest first.
  nlohmann::json recent(const std::set<std::string>& chatbotIds, int limit);

 private:
  Database& db_;
  RecipientStore& recipients_;
};

}  // namespace palvinor::sandbox
