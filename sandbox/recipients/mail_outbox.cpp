/*
 * Records what the sandbox would have mailed in the mail_outbox table instead of sending it.
 * deliver looks up the RecipientStore list for the mail's bot and type, falls back to the owner's
 * address, and passes the result to record. recent reads the table back as JSON for the outbox
 * route.
 */
#include "recipients/mail_outbox.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kOutboxSchema = R"sql(
CREATE TABLE IF NOT EXISTS mail_outbox (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  type TEXT NOT NULL,
  recipients TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

}  // namespace

MailOutbox::MailOutbox(Database& db, RecipientStore& recipients)
    : db_(db), recipients_(recipients) {
  db_.runScript(kOutboxSchema);
}

Delivery MailOutbox::deliver(const OutgoingMail& mail, const std::string& ownerEmail) {
  Delivery delivery;
  for (const auto& recipient : recipients_.list(mail.chatbotId, mail.type)) {
    delivery.recipients.push_back(recipient.email);
  }
  // usedFallbackToOwner is set only here, when the bot has no stored recipient of that type.
  if (delivery.recipients.empty()) {
    delivery.recipients.push_back(ownerEmail);
    delivery.usedFallbackToOwner = true;
  }
  record(mail, delivery.recipients);
  return delivery;
}

void MailOutbox::record(const OutgoingMail& mail, const std::vector<std::string>& recipients) {
  // The recipient list is stored as a single JSON array string, and recent parses it back.
  db_.execute(
      "INSERT INTO mail_outbox (id, chatbot_id, type, recipients, subject, body, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {mail.id, mail.chatbotId, mail.type, nlohmann::json(recipients).dump(), mail.subject,
       mail.body, mail.createdAt});
}

nlohmann::json MailOutbox::recent(const std::set<std::string>& chatbotIds, int limit) {
  auto mails = nlohmann::json::array();
  db_.query(
      "SELECT id, chatbot_id, type, recipients, subject, body, created_at FROM mail_outbox "
      "ORDER BY created_at DESC, rowid DESC",
      {}, [&](const Row& row) {
        // Every row is read newest first and filtered here. Rows about other bots are skipped and
        // do not count. Once limit mails are kept, the remaining rows are ignored, so a limit of
        // zero or less returns an empty array.
        if (static_cast<int>(mails.size()) >= limit || !chatbotIds.contains(row.text(1))) return;
        mails.push_back({{"id", row.text(0)},
                         {"chatbotId", row.text(1)},
                         {"type", row.text(2)},
                         {"recipients", nlohmann::json::parse(row.text(3))},
                         {"subject", row.text(4)},
                         {"body", row.text(5)},
                         {"createdAt", row.text(6)}});
      });
  return mails;
}

}  // namespace palvinor::sandbox
