/*
 * Seeds the knowledge of the three demo bots into KnowledgeStore. There is one function per bot,
 * and each adds documents, a crawl, Q&A pairs or a text snippet, stamped with an ISO UTC time some
 * days before `now`. Each function keeps its own counter, starting at 0, 100 and 200, so the ids
 * from stableId stay apart between bots whatever order the functions run in.
 */
#include "knowledge/demo_knowledge.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;
using std::chrono::hours;

std::string docUri(const std::string& chatbot, const std::string& file) {
  return "s3://palvinor-demo-documents/" + chatbot + "/" + file;
}

void seedAcme(KnowledgeStore& k, TimePoint now) {
  const std::string chatbot = kAcmeSupportChatbotId;
  // at(41) is 41 days before now, written as ISO UTC text.
  const auto at = [&](int daysAgo) { return toIsoUtc(now - days(daysAgo)); };
  std::uint32_t n = 0;
  // Each item calls this once, in statement order, so this bot's six items get ids 1 to 6 in the
  // order below.
  const auto id = [&] { return stableId(seed_area::kKnowledge, ++n); };

  // The document's text is given as three separate strings, one per passage.
  k.addDocument(chatbot,
                {id(),
                 "Return-Policy.pdf",
                 docUri(chatbot, "Return-Policy.pdf"),
                 {"Acme Gadgets Return Policy. Effective March 1. This policy applies to every "
                  "order placed on acme-gadgets.example and in our retail stores.",
                  "You may return most items within 30 days of delivery for a full refund. Items "
                  "must be unused and in their original packaging. Opened headphones and earbuds "
                  "can only be exchanged for hygiene reasons. Gift cards and "
                  "downloadable software are not returnable.",
                  "To start a return, open Orders in your account and choose Return item. Print "
                  "the prepaid return label and drop the parcel at any carrier location. Refunds "
                  "take 5 to 7 business days: the refund goes to the original payment method once "
                  "the return arrives at our warehouse. A restocking fee of 15% applies to "
                  "returned laptops and tablets that were opened."}},
                at(41));
  k.addDocument(chatbot,
                {id(),
                 "Warranty-Guide.pdf",
                 docUri(chatbot, "Warranty-Guide.pdf"),
                 {"Every Acme device comes with a two-year limited warranty that covers defects in "
                  "materials and workmanship. Accidental damage, water damage and normal wear of "
                  "batteries are not covered.",
                  "To make a warranty claim, contact support with your order number and a short "
                  "description of the fault. We send a replacement device within 3 business days "
                  "once the claim is approved. Acme Care Plus extends the warranty to four years "
                  "and adds accidental damage cover for $49 per device."}},
                at(33));
  // A crawl takes one id from the counter, its start URL and the pages found, each as URL, title
  // and text: two pages here.
  k.addCrawl(chatbot, id(), "https://www.acme-gadgets.example/help",
             {{"https://www.acme-gadgets.example/help/shipping", "Shipping FAQ",
               "Standard shipping is free on orders over $50 and takes 3 to 5 business days. "
               "Express shipping costs $12.99 and arrives in 1 to 2 business days. Orders placed "
               "before 2 pm Eastern ship the same day. We ship to the United States, Canada and "
               "the United Kingdom."},
              {"https://www.acme-gadgets.example/help/order-tracking", "Tracking your order",
               "As soon as your order ships you receive an e-mail with a tracking number. You can "
               "also track the parcel under Orders in your account. Tracking information can take "
               "up to 24 hours to appear after the label is created."}},
             at(12));
  // A Q&A pair is a question and its answer.
  k.addQna(chatbot, id(), "What are your support hours?",
           "Our support team answers chat and phone Monday to Friday from 8 am to 8 pm Eastern, "
           "and Saturday from 10 am to 4 pm Eastern.",
           at(20));
  k.addQna(chatbot, id(), "Can I change my delivery address after ordering?",
           "You can change the delivery address within one hour of placing the order under Orders "
           "in your account. After that, contact support and we will try to reroute the parcel.",
           at(19));
  // A free-text snippet with a title.
  k.addText(chatbot, id(), "Price match promise",
            "If you find the same Acme product cheaper at an authorised retailer within 14 days of "
            "purchase, we refund the difference. Send support a link to the offer.",
            at(9));
}

void seedNimbus(KnowledgeStore& k, TimePoint now) {
  const std::string chatbot = kNimbusSalesChatbotId;
  // Each time goes three hours further back than whole days: at(60) is 60 days and 3 hours before
  // now.
  const auto at = [&](int daysAgo) { return toIsoUtc(now - days(daysAgo) - hours(3)); };
  // Ids 101 to 103 go to this bot.
  std::uint32_t n = 100;
  const auto id = [&] { return stableId(seed_area::kKnowledge, ++n); };
  k.addDocument(chatbot,
                {id(),
                 "Nimbus-Pricing-2026.pdf",
                 docUri(chatbot, "Nimbus-Pricing-2026.pdf"),
                 {"Nimbus Cloud Storage plans. Starter costs $8 per user per month with 1 TB of "
                  "storage per user. Business costs $15 per user per month with 5 TB per user and "
                  "version history of 180 days.",
                  "Enterprise pricing is quoted per contract and includes single sign-on, audit "
                  "logs, a dedicated success manager and a 99.99% uptime commitment. Annual "
                  "billing saves 20% on every plan."}},
                at(60));
  k.addCrawl(chatbot, id(), "https://nimbus-cloud.example/security",
             {{"https://nimbus-cloud.example/security", "Security at Nimbus",
               "All files are encrypted at rest with AES-256 and in transit with TLS 1.3. Nimbus "
               "is SOC 2 Type II certified and offers data residency in the EU and the US."}},
             at(25));
  k.addQna(chatbot, id(), "Is there a free trial?",
           "Yes. Every plan can be tried free for 14 days without a credit card.", at(30));
}

void seedHarbor(KnowledgeStore& k, TimePoint now) {
  const std::string chatbot = kHarborHrChatbotId;
  // Here the extra offset is five hours, and the two items get ids 201 and 202.
  const auto at = [&](int daysAgo) { return toIsoUtc(now - days(daysAgo) - hours(5)); };
  std::uint32_t n = 200;
  const auto id = [&] { return stableId(seed_area::kKnowledge, ++n); };
  k.addDocument(chatbot,
                {id(),
                 "Employee-Handbook.pdf",
                 docUri(chatbot, "Employee-Handbook.pdf"),
                 {"Welcome to Harbor Logistics. This handbook explains our policies on time off, "
                  "benefits and conduct.",
                  "Full-time employees earn 20 days of paid time off per year, accrued monthly. Up "
                  "to 5 unused days carry over into the next year. Requests for more than three "
                  "consecutive days need two weeks' notice in the HR portal.",
                  "Health insurance starts on the first day of the month after your start date. "
                  "Harbor matches 401(k) contributions up to 4% of salary."}},
                at(90));
  k.addQna(chatbot, id(), "How do I report a sick day?",
           "Tell your manager before your shift starts and log the sick day in the HR portal "
           "within 48 hours.",
           at(45));
}

}  // namespace

// Each bot has its own id range, so this order changes no id.
void seedDemoKnowledge(KnowledgeStore& knowledge, TimePoint now) {
  seedAcme(knowledge, now);
  seedNimbus(knowledge, now);
  seedHarbor(knowledge, now);
}

}  // namespace palvinor::sandbox
