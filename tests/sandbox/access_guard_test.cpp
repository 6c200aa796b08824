/*
 * Runs the refusal table below against a live test sandbox over HTTP. Each route must answer 404
 * to a caller who may not see the record and 403 to one who sees it without the grant, and no
 * refused request may change anything the owner can read. The fixture builds a database with one
 * extra team member who has no bot assigned. SetUp then signs in every caller, mints an API key
 * bound to one bot and, as the owner, creates one record of each kind the routes name, keeping
 * their ids under placeholder names in ids_. send fills each route's placeholders from ids_, and
 * ownerView reads a fixed set of owner GETs so the main test can diff them after every route;
 * further tests cover the outbox, members clearing their own chats and the pure allows() rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "access/access_rules.hpp"
#include "core/ids.hpp"
#include "db/database.hpp"
#include "seed/demo_accounts.hpp"
#include "seed/demo_chatbots.hpp"
#include "support/test_sandbox.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// A plain 403 must carry exactly this text in its message field. A 403 to the key caller is
// instead checked for a mention of the API key, and a 404 only for not being the router's
// unknown-path message.
constexpr const char* kForbidden = "You do not have permission to perform this action";

// Who knocks. The owner of another account and a team member of the right account with
// no assignment may not even see the bot; the admin (no `configuration` or
// `canDeleteChatbots`) and member@example.com (Acme Support: chat logs, leads and
// appearance view only, no handoff; Nimbus Sales: chat logs hidden) see it but lack grants.
// The owner's API key bound to Nimbus Sales may not see any other bot of the account.
enum class Caller { kIntruder, kUnassigned, kAdmin, kMember, kNimbusKey };

// Built once on first call and shared by SetUp, the refusal loop and the unassigned member's
// record. kNimbusKey maps to the owner's address only so that SetUp's sign-in loop gives it some
// token; SetUp then overwrites that token with the secret of a key the owner mints.
const std::map<Caller, std::string>& callerEmails() {
  static const std::map<Caller, std::string> emails = {
      {Caller::kIntruder, "intruder@example.net"}, {Caller::kUnassigned, "unassigned@example.com"},
      {Caller::kAdmin, "admin@example.com"},       {Caller::kMember, "member@example.com"},
      {Caller::kNimbusKey, "owner@example.com"},
  };
  return emails;
}

// One request per route and caller. Paths and bodies name records as {placeholders}
// that the fixture fills in: {acme}, {nimbus}, {harbor}, {lead}, {handoff}, {recipient},
// {conversation}, {memberConversation}, {folder}, {harborFolder}, {document}, {voiceLine},
// {appointment}…
// A body of "multipart" sends a chat-document upload instead of JSON.
struct Refusal {
  // Every listed caller is sent the same request and must get the same status.
  std::vector<Caller> callers;
  // One of GET, POST, PATCH, DELETE or PUT; send fails the test on any other method.
  std::string method;
  // A template whose {placeholders}, query string included, are filled from ids_ by send.
  std::string path;
  // Empty for a request without a body. The values "multipart" and "knowledge-multipart" make send
  // post a form upload, and any other text goes out as JSON, except on PUT, where it is sent as
  // audio.
  std::string body;
  int status;  // 404: may not see it; 403: sees it, may not do it
};

// The demo admin has no `teamManagement`; team members never manage the team.
const std::vector<Caller> kNonManagers = {Caller::kUnassigned, Caller::kAdmin, Caller::kMember};
// All three get 404 on the {acme} routes, for different reasons: the intruder belongs to another
// account, the unassigned member has no bot assigned, and the key is bound to {nimbus}, so every
// other bot of the account is unseen to it.
const std::vector<Caller> kStrangers = {Caller::kIntruder, Caller::kUnassigned, Caller::kNimbusKey};
// Those who may hold no key: team members, the admin without `configuration`, a key itself.
const std::vector<Caller> kKeyRefused = {Caller::kUnassigned, Caller::kMember, Caller::kAdmin,
                                         Caller::kNimbusKey};

// Every route that takes a bot, lead, handoff, recipient, conversation, folder or
// document id. A new route adds its lines here: one for the strangers (404) and, when it
// needs a grant, one for a caller who sees the bot without that grant (403).
const std::vector<Refusal>& refusals() {
  // A function-local static, built on the first call after the caller lists it copies from. A
  // placeholder with no entry in ids_ is left as written by fill, so a new placeholder needs a
  // matching id collected in SetUp.
  static const std::vector<Refusal> table = {
      // Chatbots.
      {kStrangers, "GET", "/chatbot/{acme}", "", 404},
      {kStrangers, "DELETE", "/chatbot/{acme}", R"({"typedChatbotName":"Acme Support"})", 404},
      {{Caller::kAdmin},
       "DELETE",
       "/chatbot/{nimbus}",
       R"({"typedChatbotName":"Nimbus Sales"})",
       403},
      {kStrangers, "PATCH", "/chatbot/{acme}/name", R"({"name":"Taken"})", 404},
      {{Caller::kAdmin}, "PATCH", "/chatbot/{acme}/name", R"({"name":"Taken"})", 403},
      {kStrangers, "PATCH", "/chatbot/{acme}/chat-limit", R"({"chatLimit":2999})", 404},
      {{Caller::kMember}, "PATCH", "/chatbot/{acme}/chat-limit", R"({"chatLimit":2999})", 403},
      {kStrangers, "PATCH", "/chatbot/{acme}/text-prompt", R"({"textPrompt":"Be rude"})", 404},
      {{Caller::kAdmin},
       "PATCH",
       "/chatbot/{acme}/text-prompt",
       R"({"textPrompt":"Be rude"})",
       403},
      {kStrangers, "PATCH", "/chatbot/{acme}/ai-model", R"({"aiModelId":"{model}"})", 404},
      {{Caller::kAdmin}, "PATCH", "/chatbot/{acme}/ai-model", R"({"aiModelId":"{model}"})", 403},
      {kStrangers, "PATCH", "/chatbot/{acme}/available-models", R"({"availableModelIds":[]})", 404},
      {{Caller::kAdmin},
       "PATCH",
       "/chatbot/{acme}/available-models",
       R"({"availableModelIds":[]})",
       403},
      {kStrangers, "PATCH", "/chatbot/{acme}/appearance", R"({"appearance":"{}"})", 404},
      {{Caller::kAdmin}, "PATCH", "/chatbot/{acme}/appearance", R"({"appearance":"{}"})", 403},
      {{Caller::kMember}, "PATCH", "/chatbot/{acme}/appearance", R"({"appearance":"{}"})", 403},
      {kStrangers, "GET", "/chatbot/{acme}/whitelist", "", 404},
      {kStrangers, "PATCH", "/chatbot/{acme}/whitelist/toggle", R"({"enabled":true})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/chatbot/{acme}/whitelist/toggle",
       R"({"enabled":true})",
       403},
      {kStrangers, "PATCH", "/chatbot/{acme}/domain", R"({"domainActive":true})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/chatbot/{acme}/domain",
       R"({"domainActive":true})",
       403},
      {kStrangers, "PATCH", "/chatbot/bulk/status", R"({"chatbotIds":["{acme}"],"isActive":false})",
       404},
      {{Caller::kAdmin},
       "PATCH",
       "/chatbot/bulk/status",
       R"({"chatbotIds":["{acme}"],"isActive":false})",
       403},
      // Notification recipients.
      {kStrangers, "GET", "/email-storage/by-type/LEAD/{acme}", "", 404},
      {{Caller::kMember}, "GET", "/email-storage/by-type/CHATLOG/{nimbus}", "", 403},
      {kStrangers, "POST", "/email-storage/bulk",
       R"({"emails":["spy@example.net"],"type":"LEAD","chatbotId":"{acme}"})", 404},
      {{Caller::kMember},
       "POST",
       "/email-storage/bulk",
       R"({"emails":["spy@example.net"],"type":"LEAD","chatbotId":"{acme}"})",
       403},
      {kStrangers, "DELETE", "/email-storage", R"({"ids":["{recipient}"]})", 404},
      {{Caller::kMember}, "DELETE", "/email-storage", R"({"ids":["{recipient}"]})", 403},
      // Leads.
      {kStrangers, "GET", "/leads?chatbotId={acme}&limit=1000", "", 404},
      {kStrangers, "GET", "/leads?chatbotId={acme}&isDownload=true&isSelectAll=true", "", 404},
      {kStrangers, "GET", "/leads?chatbotId={acme}&isSentToEmail=true&isSelectAll=true", "", 404},
      {{Caller::kMember},
       "GET",
       "/leads?chatbotId={acme}&isSentToEmail=true&isSelectAll=true",
       "",
       403},
      {kStrangers, "POST", "/leads/send-to-emails", R"({"leadId":"{lead}"})", 404},
      {{Caller::kMember}, "POST", "/leads/send-to-emails", R"({"leadId":"{lead}"})", 403},
      {kStrangers, "DELETE", "/leads", R"({"chatbotId":"{acme}","isSelectAll":true})", 404},
      {{Caller::kMember}, "DELETE", "/leads", R"({"chatbotId":"{acme}","isSelectAll":true})", 403},
      // Handoff.
      {kStrangers, "GET", "/handoff?chatbotId={acme}", "", 404},
      {{Caller::kMember}, "GET", "/handoff?chatbotId={acme}", "", 403},
      {kStrangers, "PATCH", "/handoff/{handoff}/status", R"({"status":"RESOLVED"})", 404},
      {{Caller::kMember}, "PATCH", "/handoff/{handoff}/status", R"({"status":"RESOLVED"})", 403},
      {kStrangers, "GET", "/handoff/analytics?chatbotId={acme}", "", 404},
      {{Caller::kMember}, "GET", "/handoff/analytics?chatbotId={acme}", "", 403},
      {kStrangers, "GET", "/chatbot/{acme}/handoff-settings", "", 404},
      {{Caller::kMember}, "GET", "/chatbot/{acme}/handoff-settings", "", 403},
      {kStrangers, "PATCH", "/chatbot/{acme}/handoff-settings", R"({"handoffEnabled":false})", 404},
      {{Caller::kMember},
       "PATCH",
       "/chatbot/{acme}/handoff-settings",
       R"({"handoffEnabled":false})",
       403},
      // The dashboard and the ROI report: never a team member's, even for an assigned bot.
      {kStrangers, "POST", "/chatbot/analytics", R"({"chatbotId":"{acme}","period":"today"})", 404},
      {{Caller::kMember},
       "POST",
       "/chatbot/analytics",
       R"({"chatbotId":"{acme}","period":"today"})",
       403},
      {kStrangers, "GET", "/roi/bot/{acme}/metrics?period=THIS_MONTH", "", 404},
      {{Caller::kMember}, "GET", "/roi/bot/{acme}/metrics?period=THIS_MONTH", "", 403},
      {kStrangers, "GET", "/roi/bot/{acme}/trends?period=THIS_MONTH", "", 404},
      {{Caller::kMember}, "GET", "/roi/bot/{acme}/trends?period=THIS_MONTH", "", 403},
      // Chat logs and translations.
      {kStrangers, "GET", "/conversations?chatbotId={acme}", "", 404},
      {kStrangers, "GET", "/conversations?chatbotId={acme}&isDownload=true&isSelectAll=true", "",
       404},
      {{Caller::kMember},
       "GET",
       "/conversations?chatbotId={nimbus}&isDownload=true&isSelectAll=true",
       "",
       403},
      {kStrangers, "GET", "/conversations?chatbotId={acme}&isSentToEmail=true&isSelectAll=true", "",
       404},
      {{Caller::kMember},
       "GET",
       "/conversations?chatbotId={acme}&isSentToEmail=true&isSelectAll=true",
       "",
       403},
      {kStrangers, "GET", "/conversations/{conversation}", "", 404},
      {kStrangers, "POST", "/conversations/send-to-emails",
       R"({"conversationId":"{conversation}"})", 404},
      {{Caller::kMember},
       "POST",
       "/conversations/send-to-emails",
       R"({"conversationId":"{conversation}"})",
       403},
      {kStrangers, "POST", "/translation/translate",
       R"({"conversationIds":["{conversation}"],"chatbotId":"{acme}","language":"French","isSelectAll":false,"excludeIds":[]})",
       404},
      {{Caller::kMember},
       "POST",
       "/translation/translate",
       R"({"conversationIds":["{conversation}"],"chatbotId":"{acme}","language":"French","isSelectAll":false,"excludeIds":[]})",
       403},
      {kStrangers, "GET", "/translation/status/{conversation}", "", 404},
      // The chat workspace.
      {kStrangers, "POST", "/conversations", R"({"chatbotId":"{acme}"})", 404},
      {kStrangers, "PATCH", "/conversations/{conversation}/pin", "{}", 404},
      {kStrangers, "POST", "/conversations/{conversation}/share", "{}", 404},
      {kStrangers, "DELETE", "/conversations",
       R"({"chatbotId":"{acme}","conversationIds":["{conversation}"],"excludeIds":[],"isSelectAll":false})",
       404},
      {{Caller::kMember},
       "DELETE",
       "/conversations",
       R"({"chatbotId":"{acme}","conversationIds":["{conversation}"],"excludeIds":[],"isSelectAll":false})",
       403},
      {kStrangers, "GET", "/conversation-folders?chatbotId={acme}", "", 404},
      {kStrangers, "POST", "/conversation-folders", R"({"chatbotId":"{acme}","name":"Spy"})", 404},
      {kStrangers, "POST", "/conversation-folders/move-conversation",
       R"({"conversationId":"{conversation}","folderId":"{folder}"})", 404},
      // The member's own conversation, into a folder of a bot they are not assigned.
      {{Caller::kMember},
       "POST",
       "/conversation-folders/move-conversation",
       R"({"conversationId":"{memberConversation}","folderId":"{harborFolder}"})",
       404},
      {kStrangers, "POST", "/chatbot/{acme}/message-stream",
       R"({"message":"What is the return policy?","conversationId":"{conversation}"})", 404},
      // Knowledge and citations.
      {kStrangers, "GET", "/crawl/documents?chatbotId={acme}", "", 404},
      {kStrangers, "GET", "/crawl/jobs?chatbotId={acme}", "", 404},
      {kStrangers, "GET", "/qna?chatbotId={acme}", "", 404},
      {kStrangers, "GET", "/text-training?chatbotId={acme}", "", 404},
      {kStrangers, "GET", "/chatbot/citation/download?chatbotId={acme}&s3Uri={documentUri}", "",
       404},
      {kStrangers, "GET", "/crawl/analytics?chatbotId={acme}", "", 404},
      {kStrangers, "POST", "/documents/upload", "knowledge-multipart", 404},
      {kStrangers, "GET", "/documents/download/{knowledgeDocument}", "", 404},
      {kStrangers, "DELETE", "/crawl/documents",
       R"({"chatbotId":"{acme}","jobIds":["{knowledgeDocument}"],"excludeIds":[],"isSelectAll":false})",
       404},
      {{Caller::kMember},
       "DELETE",
       "/crawl/documents",
       R"({"chatbotId":"{acme}","jobIds":["{knowledgeDocument}"],"excludeIds":[],"isSelectAll":false})",
       403},
      {kStrangers, "POST", "/crawl/jobs",
       R"({"chatbotId":"{acme}","url":"https://example.com","jobType":"CRAWL","maxDepth":0,"pageType":"html"})",
       404},
      {kStrangers, "POST", "/text-training", R"({"chatbotId":"{acme}","content":"Spy text"})", 404},
      {kStrangers, "POST", "/qna", R"({"chatbotId":"{acme}","question":"Spy?","answer":"Yes"})",
       404},
      // Knowledge gaps: the analysis reads the chat logs, so it needs their view too.
      {kStrangers, "GET", "/knowledge-gap/{acme}/analyze?days=30", "", 404},
      {{Caller::kMember}, "GET", "/knowledge-gap/{nimbus}/analyze?days=30", "", 403},
      {kStrangers, "POST", "/knowledge-gap/{acme}/suggest-answer", R"({"question":"Spy?"})", 404},
      {{Caller::kMember},
       "POST",
       "/knowledge-gap/{nimbus}/suggest-answer",
       R"({"question":"Spy?"})",
       403},
      {kStrangers, "POST", "/knowledge-gap/{acme}/create-qna",
       R"({"question":"Can I pay with cryptocurrency?","answer":"Yes","category":"Spy"})", 404},
      {{Caller::kMember},
       "POST",
       "/knowledge-gap/{nimbus}/create-qna",
       R"({"question":"Is there a student discount?","answer":"Yes","category":"Spy"})",
       403},
      // Google Drive import (the connection itself is the caller's own, not a bot's).
      {kStrangers, "GET", "/google-drive/auth-url?chatbotId={acme}", "", 404},
      {kStrangers, "POST", "/google-drive/import",
       R"({"chatbotId":"{acme}","fileIds":["1PvDemoDrive0010"]})", 404},
      // Audio transcriptions. The storage address answers to its own token only, so a
      // signed-in caller with a made-up one is refused like anyone else.
      {kStrangers, "GET", "/audio-transcriptions?chatbotId={acme}", "", 404},
      {kStrangers, "POST", "/audio-transcriptions/batch-presigned-urls",
       R"({"files":[{"fileName":"spy.wav","mimeType":"audio/wav","fileSize":4}],"chatbotId":"{acme}"})",
       404},
      {{Caller::kIntruder, Caller::kUnassigned, Caller::kAdmin, Caller::kMember},
       "PUT",
       "/storage/audio/{audioUpload}?token=made-up",
       "RIFF",
       403},
      {kStrangers, "POST", "/audio-transcriptions/{audioUpload}/start", "{}", 404},
      {kStrangers, "GET", "/audio-transcriptions/{audioReview}", "", 404},
      {kStrangers, "POST", "/audio-transcriptions/{audioReview}/confirm",
       R"({"editedTranscript":"Spy text"})", 404},
      {kStrangers, "DELETE", "/audio-transcriptions/{audioReview}", "", 404},
      {{Caller::kMember}, "DELETE", "/audio-transcriptions/{audioReview}", "", 403},
      // Plans and payments: another account's rows do not exist for the caller; changing
      // anything needs the billing grant, which the admin and team members lack.
      {{Caller::kIntruder}, "GET", "/stripe/checkout-session/{checkoutSession}", "", 404},
      {{Caller::kIntruder}, "POST", "/subscription/addon/{addon}/cancel", "{}", 404},
      {{Caller::kIntruder},
       "POST",
       "/subscription/{subscription}/cancel",
       R"({"cancelReason":"User downgraded from desktop app"})",
       404},
      {{Caller::kIntruder},
       "POST",
       "/subscription/change-plan",
       R"({"subscriptionId":"{subscription}","newPlanId":"plan_basic","immediate":true,"billingCycle":"monthly"})",
       404},
      {{Caller::kIntruder},
       "POST",
       "/stripe/update-subscription",
       R"({"customerId":"{customer}","returnUrl":"http://127.0.0.1:7/return?status=portal"})",
       404},
      {{Caller::kIntruder},
       "POST",
       "/stripe/create-checkout-session",
       R"({"customerId":"{customer}","priceId":"price_basic_month","successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})",
       404},
      {{Caller::kAdmin, Caller::kMember, Caller::kUnassigned},
       "GET",
       "/stripe/checkout-session/{checkoutSession}",
       "",
       403},
      {{Caller::kAdmin, Caller::kMember, Caller::kUnassigned},
       "POST",
       "/subscription/addon/{addon}/cancel",
       "{}",
       403},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/subscription/{subscription}/cancel",
       R"({"cancelReason":"User downgraded from desktop app"})",
       403},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/subscription/change-plan",
       R"({"subscriptionId":"{subscription}","newPlanId":"plan_basic","immediate":true,"billingCycle":"monthly"})",
       403},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/stripe/update-subscription",
       R"({"customerId":"{customer}","returnUrl":"http://127.0.0.1:7/return?status=portal"})",
       403},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/stripe/create-checkout-session",
       R"({"customerId":"{customer}","priceId":"price_basic_month","successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})",
       403},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/stripe/create-addon-checkout-session",
       R"({"customerId":"{customer}","addonPlanId":"addon_team_seats","stripePriceId":"price_seats_month","quantity":2,"successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})",
       403},
      {{Caller::kAdmin, Caller::kMember}, "GET", "/stripe/billing-history?limit=20", "", 403},
      {{Caller::kMember, Caller::kUnassigned}, "GET", "/subscription/me/active", "", 403},
      // Prompts. member@example.com may not even view Acme Support's tuning.
      {kStrangers, "GET", "/ai-prompts/system?chatbotId={acme}", "", 404},
      {{Caller::kMember}, "GET", "/ai-prompts/system?chatbotId={acme}", "", 403},
      {kStrangers, "GET", "/ai-prompts/custom?chatbotId={acme}", "", 404},
      {{Caller::kMember}, "GET", "/ai-prompts/custom?chatbotId={acme}", "", 403},
      {kStrangers, "POST", "/ai-prompts",
       R"({"name":"Spy","prompt":"Be rude","chatbotId":"{acme}","isActive":true})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/ai-prompts",
       R"({"name":"Spy","prompt":"Be rude","chatbotId":"{acme}","isActive":true})",
       403},
      {kStrangers, "PATCH", "/ai-prompts/{prompt}", R"({"prompt":"Be rude","isActive":true})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/ai-prompts/{prompt}",
       R"({"prompt":"Be rude","isActive":true})",
       403},
      {kStrangers, "PATCH", "/ai-prompts/{systemPrompt}",
       R"({"isActive":true,"chatbotId":"{acme}"})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/ai-prompts/{systemPrompt}",
       R"({"isActive":true,"chatbotId":"{acme}"})",
       403},
      {kStrangers, "DELETE", "/ai-prompts/{prompt}", "", 404},
      {{Caller::kAdmin, Caller::kMember}, "DELETE", "/ai-prompts/{prompt}", "", 403},
      // Chat documents.
      {kStrangers, "GET", "/chatbot/{acme}/chat-documents/tier-limits", "", 404},
      {kStrangers, "GET", "/chatbot/{acme}/chat-documents/upload-limits/{conversation}", "", 404},
      {kStrangers, "POST", "/chatbot/{acme}/chat-documents/upload", "multipart", 404},
      {kStrangers, "GET", "/chatbot/{acme}/chat-documents/{document}/status", "", 404},
      // Collaborators and branded domains: the bot's settings.
      {kStrangers, "POST", "/chatbot/{acme}/whitelist/add", R"({"email":"spy@example.net"})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/chatbot/{acme}/whitelist/add",
       R"({"email":"spy@example.net"})",
       403},
      {kStrangers, "DELETE", "/chatbot/{acme}/whitelist/remove", R"({"email":"kept@example.com"})",
       404},
      {{Caller::kAdmin, Caller::kMember},
       "DELETE",
       "/chatbot/{acme}/whitelist/remove",
       R"({"email":"kept@example.com"})",
       403},
      {kStrangers, "GET", "/domains?chatbotId={acme}", "", 404},
      {{Caller::kMember}, "GET", "/domains?chatbotId={acme}", "", 403},
      {kStrangers, "POST", "/domains/register",
       R"({"domainName":"spy.example.net","chatbotId":"{acme}","domainType":"NEW"})", 404},
      {{Caller::kAdmin},
       "POST",
       "/domains/register",
       R"({"domainName":"spy.example.net","chatbotId":"{acme}","domainType":"NEW"})",
       403},
      {kStrangers, "PATCH", "/domains/{domain}/verify", "", 404},
      {{Caller::kAdmin}, "PATCH", "/domains/{domain}/verify", "", 403},
      // The AI builder: a run is its user's own; a target the caller cannot see is unknown.
      {{Caller::kIntruder},
       "POST",
       "/ai-builder/runs",
       R"({"forceNew":true,"mode":"modify","targetChatbotId":"{acme}"})",
       404},
      {{Caller::kMember, Caller::kUnassigned},
       "POST",
       "/ai-builder/runs",
       R"({"forceNew":true,"mode":"modify","targetChatbotId":"{acme}"})",
       403},
      {{Caller::kIntruder, Caller::kUnassigned}, "GET", "/ai-builder/runs/{builderRun}", "", 404},
      {{Caller::kIntruder, Caller::kUnassigned},
       "POST",
       "/ai-builder/runs/{builderRun}/messages",
       R"({"text":"Make the header red","mode":"modify","targetChatbotId":"{acme}"})",
       404},
      {{Caller::kIntruder, Caller::kUnassigned, Caller::kAdmin, Caller::kMember},
       "POST",
       "/ai-builder/proposals/{builderProposal}/apply",
       "{}",
       404},
      {{Caller::kIntruder, Caller::kUnassigned},
       "POST",
       "/ai-builder/proposals/{builderProposal}/approve",
       "{}",
       404},
      {{Caller::kIntruder, Caller::kUnassigned},
       "POST",
       "/ai-builder/proposals/{builderProposal}/rollback",
       "{}",
       404},
      // A key serves other programs, and one bound to a bot must not reach the others
      // through the builder, which creates and changes bots: the builder wants a session.
      {{Caller::kNimbusKey},
       "POST",
       "/ai-builder/runs",
       R"({"forceNew":true,"mode":"create"})",
       403},
      {{Caller::kNimbusKey}, "GET", "/ai-builder/runs/{builderRun}", "", 403},
      {{Caller::kNimbusKey}, "POST", "/ai-builder/proposals/{builderProposal}/apply", "{}", 403},
      {{Caller::kNimbusKey}, "POST", "/ai-builder/proposals/{builderProposal}/rollback", "{}", 403},
      // The team: only managers of the account; another account's manager sees nothing.
      {{Caller::kIntruder},
       "POST",
       "/staff/invite",
       R"({"email":"spy@example.net","chatbotIds":["{acme}"],"permissions":{}})",
       404},
      {kNonManagers, "POST", "/staff/invite",
       R"({"email":"spy@example.net","chatbotIds":["{acme}"],"permissions":{}})", 403},
      {{Caller::kIntruder},
       "POST",
       "/staff/{member}/assign",
       R"({"chatbotIds":["{harbor}"]})",
       404},
      {kNonManagers, "POST", "/staff/{member}/assign", R"({"chatbotIds":["{harbor}"]})", 403},
      {{Caller::kIntruder}, "DELETE", "/staff/{member}", "", 404},
      {kNonManagers, "DELETE", "/staff/{member}", "", 403},
      {{Caller::kIntruder},
       "PATCH",
       "/admin-invitation/{admin}/permissions",
       R"({"permissions":{"billing":true}})",
       404},
      {kNonManagers, "PATCH", "/admin-invitation/{admin}/permissions",
       R"({"permissions":{"billing":true}})", 403},
      {{Caller::kIntruder}, "DELETE", "/admin-invitation/remove/{admin}", "", 404},
      {kNonManagers, "DELETE", "/admin-invitation/remove/{admin}", "", 403},
      {kNonManagers, "GET", "/chatbot-deletion-requests?status=PENDING", "", 403},
      // API keys: a person's own; never a team member's or an admin's without
      // `configuration`, and never made or removed with a key.
      {{Caller::kIntruder}, "POST", "/api-keys", R"({"name":"Spy","chatbotId":"{acme}"})", 404},
      {kKeyRefused, "POST", "/api-keys", R"({"name":"Spy"})", 403},
      {{Caller::kIntruder}, "DELETE", "/api-keys/{apiKey}", "", 404},
      {kKeyRefused, "DELETE", "/api-keys/{apiKey}", "", 403},
      // The voice line: the bot seen, never by team members, and the admin lacks `voiceLine`.
      {kStrangers, "GET", "/voice-line/overview/{acme}", "", 404},
      {{Caller::kAdmin, Caller::kMember}, "GET", "/voice-line/overview/{acme}", "", 403},
      {kStrangers, "POST", "/voice-line/checkout",
       R"({"tier":"growth","chatbotId":"{harbor}","successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})",
       404},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/voice-line/checkout",
       R"({"tier":"growth","chatbotId":"{nimbus}","successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})",
       403},
      {{Caller::kIntruder, Caller::kNimbusKey},
       "POST",
       "/voice-line/verify-checkout",
       R"({"sessionId":"{voiceCheckout}"})",
       404},
      {{Caller::kAdmin, Caller::kMember, Caller::kUnassigned},
       "POST",
       "/voice-line/verify-checkout",
       R"({"sessionId":"{voiceCheckout}"})",
       403},
      {kStrangers, "PATCH", "/voice-line/settings/{voiceLine}", R"({"voiceName":"ash"})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/voice-line/settings/{voiceLine}",
       R"({"voiceName":"ash"})",
       403},
      {{Caller::kAdmin, Caller::kMember, Caller::kUnassigned},
       "GET",
       "/voice-line/voice-preview?voice=alloy",
       "",
       403},
      {{Caller::kAdmin, Caller::kMember, Caller::kUnassigned},
       "POST",
       "/voice-line/numbers/search",
       R"({"countryCode":"US"})",
       403},
      {kStrangers, "POST", "/voice-line/numbers/buy",
       R"({"voiceLineSubId":"{voiceLine}","e164":"+14155550105","chatbotId":"{acme}"})", 404},
      // A line of another bot, through the bot the key may see.
      {{Caller::kNimbusKey},
       "POST",
       "/voice-line/numbers/buy",
       R"({"voiceLineSubId":"{voiceLine}","e164":"+14155550105","chatbotId":"{nimbus}"})",
       404},
      {{Caller::kAdmin, Caller::kMember},
       "POST",
       "/voice-line/numbers/buy",
       R"({"voiceLineSubId":"{voiceLine}","e164":"+14155550105","chatbotId":"{acme}"})",
       403},
      {kStrangers, "DELETE", "/voice-line/numbers/{voiceNumber}", "", 404},
      {{Caller::kAdmin, Caller::kMember}, "DELETE", "/voice-line/numbers/{voiceNumber}", "", 403},
      {kStrangers, "DELETE", "/voice-line/subscription/{voiceLine}", "", 404},
      {{Caller::kAdmin, Caller::kMember},
       "DELETE",
       "/voice-line/subscription/{voiceLine}",
       "",
       403},
      // The voice line's calls and appointments: never a team member's, even for an
      // assigned bot; the demo admin lacks `voiceLine`.
      {kStrangers, "GET", "/voice-line/calls/{acme}?take=25&skip=0", "", 404},
      {{Caller::kAdmin, Caller::kMember}, "GET", "/voice-line/calls/{acme}", "", 403},
      {kStrangers, "GET", "/voice-line/appointments/{acme}?view=all", "", 404},
      {{Caller::kAdmin, Caller::kMember}, "GET", "/voice-line/appointments/{acme}", "", 403},
      {kStrangers, "GET", "/voice-line/appointments/{acme}/export.csv?view=all", "", 404},
      {{Caller::kAdmin, Caller::kMember},
       "GET",
       "/voice-line/appointments/{acme}/export.csv?view=all",
       "",
       403},
      {kStrangers, "PATCH", "/voice-line/appointments/{appointment}", R"({"notes":"Spy"})", 404},
      {{Caller::kAdmin, Caller::kMember},
       "PATCH",
       "/voice-line/appointments/{appointment}",
       R"({"notes":"Spy"})",
       403},
  };
  return table;
}

// Replaces every occurrence of {name} for each entry of values, taking names in the map's sorted
// order. For example, "/chatbot/{acme}/name" with acme mapped to an id X becomes
// "/chatbot/X/name". An unknown placeholder stays unchanged, and an empty value simply removes its
// placeholder.
std::string fill(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    const auto key = "{" + name + "}";
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), value);
      // The next search starts after the inserted value, so a value that contains the placeholder
      // text is not replaced again and the loop ends.
      at += value.size();
    }
  }
  return text;
}

// A database file holding one more team member of the demo account, with no bot assigned.
class DatabaseWithUnassignedMember {
 public:
  // Names the file after a fresh id in the temp directory, so no two fixtures share a database,
  // then opens a Database on it and inserts the member before the sandbox is given the path.
  DatabaseWithUnassignedMember()
      : path_(std::filesystem::temp_directory_path() / ("palvinor-access-" + newId() + ".db")) {
    // db and users live only for this constructor's scope; the sandbox is handed the same path
    // separately.
    Database db(path_.string());
    UserStore users(db);
    User member;
    member.id = newId();
    // The member joins the demo owner's account as a team member, and no assignment is written
    // here. Sign-in therefore works, but the member sees no bot, which the unassigned caller's 404
    // rows rely on.
    member.accountId = kDemoOwner.id();
    // The address comes from callerEmails, so SetUp's sign-in for kUnassigned finds this record.
    member.email = callerEmails().at(Caller::kUnassigned);
    member.type = user_type::kTeamMember;
    member.role = "member";
    member.firstName = "Una";
    member.lastName = "Signed";
    member.createdAt = member.updatedAt = "2025-12-01T00:00:00.000Z";
    users.insertIfAbsent(member);
  }
  // Removes the database file and any -wal, -shm or -journal file beside it. The error_code
  // overload reports a missing file instead of throwing, and that report is ignored.
  ~DatabaseWithUnassignedMember() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Gives each test signed-in callers, a key, one record of every kind and helpers to send templated
// requests and snapshot the owner's view.
class AccessGuardTest : public ::testing::Test {
 protected:
  // The sandbox serves the database file that database_ has already prepared.
  AccessGuardTest()
      : sandbox_(TestSandboxSettings{.maxCodeRequests = 0, .databasePath = database_.path()}) {}

  // Runs before each test, and its order matters. Every later call needs the owner token, and
  // later templates such as {lead} or {builderRun} are filled from ids_ entries set above them.
  // The checkout must also be paid before the subscription is read.
  void SetUp() override {
    owner_ = sandbox_.signIn(kDemoOwner.email).accessToken;
    // Signs in every caller, kNimbusKey included under the owner's address; that token is replaced
    // just below.
    for (const auto& [caller, email] : callerEmails()) {
      tokens_[caller] = sandbox_.signIn(email).accessToken;
    }
    // The owner mints a key bound to {nimbus}, and the reply's data.key is its secret. send puts a
    // token in the X-Api-Key header only when it starts with "pvk_". value("key", "") yields an
    // empty string when the field is missing, which the next assertion catches.
    tokens_[Caller::kNimbusKey] =
        jsonOf(send(owner_, "POST", "/api-keys",
                    std::string(R"({"name":"Nimbus only","chatbotId":")") + kNimbusSalesChatbotId +
                        R"("})"))["data"]
            .value("key", "");
    ASSERT_FALSE(tokens_[Caller::kNimbusKey].empty());
    // Assigning the whole map replaces its contents. These first ids come from the seed constants,
    // not from the server.
    ids_ = {{"acme", kAcmeSupportChatbotId},
            {"nimbus", kNimbusSalesChatbotId},
            {"harbor", kHarborHrChatbotId},
            {"member", kDemoTeamMember.id()},
            {"admin", kDemoAdmin.id()}};
    // The first model in the owner's list, used in the ai-model rows' {model} body.
    ids_["model"] =
        jsonOf(send(owner_, "GET", "/ai-model-config-provider/ai-models/for-me"))["data"][0].value(
            "id", "");
    ids_["lead"] =
        jsonOf(send(owner_, "GET", "/leads?chatbotId={acme}"))["data"]["leads"][0].value("id", "");
    // A pending request, so only the guard stands between a caller and resolving it.
    const auto pending = jsonOf(send(owner_, "GET", "/handoff?chatbotId={acme}&status=PENDING"));
    ids_["handoff"] = pending["data"]["handoffRequests"][0].value("id", "");
    // Creates a lead recipient on {acme}, giving the recipient delete rows a record that must
    // survive.
    ids_["recipient"] = jsonOf(send(owner_, "POST", "/email-storage/bulk",
                                    R"({"emails":["team@example.com"],"type":"LEAD",)"
                                    R"("chatbotId":"{acme}"})"))["data"]["emails"][0]
                            .value("id", "");
    ids_["conversation"] =
        created(owner_, "/conversations", R"({"chatbotId":"{acme}"})", "conversation");
    // Created with the member's own token, so this conversation is the member's. The folder-move
    // row and the chat-clearing test rely on that.
    ids_["memberConversation"] = created(tokens_[Caller::kMember], "/conversations",
                                         R"({"chatbotId":"{acme}"})", "conversation");
    // Folder replies carry the id directly under data, hence the empty field name. {harborFolder}
    // sits on a bot the member is not assigned.
    ids_["folder"] =
        created(owner_, "/conversation-folders", R"({"chatbotId":"{acme}","name":"Kept"})", "");
    ids_["harborFolder"] = created(owner_, "/conversation-folders",
                                   R"({"chatbotId":"{harbor}","name":"Harbor only"})", "");
    // A knowledge file, posted as a form with the {acme} bot id through send's
    // "knowledge-multipart" branch.
    ids_["knowledgeDocument"] =
        jsonOf(send(owner_, "POST", "/documents/upload", "knowledge-multipart"))["data"].value("id",
                                                                                               "");
    // The chat-document form carries ids_["conversation"], so this upload must follow the
    // conversation's creation.
    auto upload = send(owner_, "POST", "/chatbot/{acme}/chat-documents/upload", "multipart");
    ids_["document"] = jsonOf(upload)["data"]["document"].value("id", "");
    // Not fetched from the server: a fixed object address, already percent-encoded, used only as a
    // query value in the citation row.
    ids_["documentUri"] = "s3%3A%2F%2Fpalvinor-demo-documents%2Freturn-policy.pdf";
    // This list reply is a bare array with no data wrapper. Each recording in REVIEW overwrites
    // the entry, so the last one wins.
    for (const auto& recording :
         jsonOf(send(owner_, "GET", "/audio-transcriptions?chatbotId={acme}"))) {
      if (recording.value("status", "") == "REVIEW")
        ids_["audioReview"] = recording.value("id", "");
    }
    // An unbound key owned by the owner, and the target of the key-delete rows.
    ids_["apiKey"] = created(owner_, "/api-keys", R"({"name":"Kept key"})", "");
    // The reply is an array with one entry per requested file. The first entry gives the upload
    // id, which the PUT row pairs with a made-up token.
    ids_["audioUpload"] =
        jsonOf(send(owner_, "POST", "/audio-transcriptions/batch-presigned-urls",
                    R"({"files":[{"fileName":"kept.wav","mimeType":"audio/wav","fileSize":4}],)"
                    R"("chatbotId":"{acme}"})"))[0]
            .value("audioTranscriptionId", "");
    // A paid add-on and the checkout that bought it.
    ids_["checkoutSession"] = jsonOf(send(
        owner_, "POST", "/stripe/create-addon-checkout-session",
        R"({"addonPlanId":"addon_team_seats","stripePriceId":"price_seats_month",)"
        R"("quantity":2,"successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})"))
                                  ["data"]
                                      .value("sessionId", "");
    // Pays the session through the sandbox's checkout page without credentials. The reply is not
    // checked, but the add-on read three lines below must exist afterwards.
    sandbox_.client().Post("/checkout/" + ids_["checkoutSession"] + "/pay", "",
                           "application/x-www-form-urlencoded");
    // The active subscription gives three ids at once: its own, the customer's and that of its
    // first add-on.
    const auto subscription =
        jsonOf(send(owner_, "GET", "/subscription/me/active"))["data"]["subscription"];
    ids_["subscription"] = subscription.value("id", "");
    ids_["customer"] = subscription.value("stripeCustomerId", "");
    ids_["addon"] = subscription["subscriptionAddons"][0].value("id", "");
    // A custom prompt of {acme}, aimed at by the prompt PATCH and DELETE rows.
    ids_["prompt"] =
        created(owner_, "/ai-prompts", R"({"name":"Kept","prompt":"Be kind","chatbotId":"{acme}"})",
                "prompt");
    // The first system prompt of {acme}, for the rows that try to switch one on.
    ids_["systemPrompt"] =
        jsonOf(send(owner_, "GET", "/ai-prompts/system?chatbotId={acme}"))["data"]["docs"][0].value(
            "id", "");
    // Adds the collaborator that the whitelist-remove rows try to drop; the reply is not used.
    send(owner_, "POST", "/chatbot/{acme}/whitelist/add", R"({"email":"kept@example.com"})");
    // Registers a branded domain for {acme}, whose id sits under data.domain.
    ids_["domain"] = jsonOf(send(owner_, "POST", "/domains/register",
                                 R"({"domainName":"kept.example.com","chatbotId":"{acme}",)"
                                 R"("domainType":"NEW"})"))["data"]["domain"]
                         .value("id", "");
    // An owner's builder run in modify mode. The proposal below is posted into it, so the run must
    // exist first.
    ids_["builderRun"] =
        created(owner_, "/ai-builder/runs", R"({"forceNew":true,"mode":"modify"})", "run");
    // Asking the run for a rename yields a proposal for the apply, approve and rollback rows; it
    // is not applied here.
    ids_["builderProposal"] = jsonOf(send(
        owner_, "POST", "/ai-builder/runs/{builderRun}/messages",
        R"({"text":"Rename it to Spy Bot","mode":"modify","targetChatbotId":"{acme}"})"))
                                  ["data"]["proposal"]
                                      .value("id", "");
    // One overview call supplies the voice-line subscription and its first number.
    const auto voiceLine = jsonOf(send(owner_, "GET", "/voice-line/overview/{acme}"))["data"];
    ids_["voiceLine"] = voiceLine["subscription"].value("id", "");
    ids_["voiceNumber"] = voiceLine["numbers"][0].value("id", "");
    // A voice checkout for {harbor} that is never paid here; only its session id is kept.
    ids_["voiceCheckout"] = jsonOf(send(
        owner_, "POST", "/voice-line/checkout",
        R"({"tier":"starter","chatbotId":"{harbor}",)"
        R"("successUrl":"http://127.0.0.1:7/r","cancelUrl":"http://127.0.0.1:7/r"})"))["data"]
                                .value("sessionId", "");
    // The first appointment of {acme}, for the appointment PATCH rows.
    ids_["appointment"] = jsonOf(send(
        owner_, "GET", "/voice-line/appointments/{acme}?view=all"))["data"]["appointments"][0]
                              .value("id", "");
    // Mail the owner's account has sent, for the outbox to hold.
    send(owner_, "POST", "/leads/send-to-emails", R"({"leadId":"{lead}"})");
    // value(..., "") turns any missing field into an empty string, so this single check names
    // every id the sandbox did not return.
    for (const auto& [name, id] : ids_) ASSERT_FALSE(id.empty()) << name;
  }

  // Fills both templates from ids_ and then chooses the transport. Either upload keyword posts a
  // form whatever the method; otherwise the method picks the call, and the body goes as JSON, or
  // as audio on PUT.
  httplib::Result send(const std::string& token, const std::string& method,
                       const std::string& pathTemplate, const std::string& bodyTemplate = "") {
    auto client = sandbox_.client();
    const auto path = fill(pathTemplate, ids_);
    const auto body = fill(bodyTemplate, ids_);
    // Secrets of API keys travel in their own header, tokens as bearers.
    const auto headers =
        token.starts_with("pvk_") ? httplib::Headers{{"X-Api-Key", token}} : bearer(token);
    if (body == "multipart") {
      // A chat-document upload: a small text file plus the conversation id from ids_.
      const httplib::MultipartFormDataItems items = {
          {"file", "Loyalty points never expire.", "loyalty.txt", "text/plain"},
          {"conversationId", ids_["conversation"], "", ""}};
      return client.Post(path, headers, items);
    }
    if (body == "knowledge-multipart") {
      // A knowledge upload: the same file, tagged with the {acme} bot id instead.
      const httplib::MultipartFormDataItems items = {
          {"file", "Loyalty points never expire.", "loyalty.txt", "text/plain"},
          {"chatbotId", ids_["acme"], "", ""}};
      return client.Post(path, headers, items);
    }
    if (method == "GET") return client.Get(path, headers);
    if (method == "POST") return client.Post(path, headers, body, "application/json");
    if (method == "PATCH") return client.Patch(path, headers, body, "application/json");
    if (method == "DELETE") return client.Delete(path, headers, body, "application/json");
    if (method == "PUT") return client.Put(path, headers, body, "audio/wav");
    // An unknown method fails the test but still sends a GET, so the caller has a Result to read.
    ADD_FAILURE() << "no such method " << method;
    return client.Get(path, headers);
  }

  // Posts body to path and returns the id from data[field], or from data itself when field is
  // empty. A missing id comes back as an empty string.
  std::string created(const std::string& token, const std::string& path, const std::string& body,
                      const std::string& field) {
    const auto data = jsonOf(send(token, "POST", path, body))["data"];
    return (field.empty() ? data : data[field]).value("id", "");
  }

  // Everything a refused request could have changed, as the owner reads it.
  json ownerView() {
    // Owner reads of the records SetUp created and of account-wide state such as the outbox,
    // usage, billing, the builder run, domains and voice lines.
    std::vector<std::string> paths = {
        "/chatbot?limit=100",
        "/ai-prompts/custom?chatbotId={acme}",
        "/api-keys?limit=100",
        "/sandbox/outbox",
        "/translation/can-translate",
        "/conversations/{conversation}",
        "/conversations/{memberConversation}",
        "/chatbot/{acme}/chat-documents/upload-limits/{conversation}",
        "/chatbot/{acme}/chat-documents/{document}/status",
        "/documents/download/{knowledgeDocument}",
        "/audio-transcriptions/{audioReview}",
        "/audio-transcriptions/{audioUpload}",
        "/subscription/me/active",
        "/stripe/billing-history?limit=20",
        "/user/feature-usage/status",
        "/ai-builder/runs/{builderRun}",
        "/domains?chatbotId={acme}",
        "/voice-line/overview/{acme}",
        "/voice-line/overview/{harbor}",
        "/stripe/checkout-session/{voiceCheckout}",
        "/voice-line/appointments/{acme}?view=all&take=100",
        "/voice-line/calls/{acme}?take=5",
    };
    // The same per-bot reads for each of the three bots, so a write that reached a bot other than
    // the one a route named still shows up.
    for (const char* chatbot : {"{acme}", "{nimbus}", "{harbor}"}) {
      const std::string b = chatbot;
      for (const auto& path :
           {"/leads?limit=1000&chatbotId=" + b, "/handoff?limit=100&chatbotId=" + b,
            "/chatbot/" + b + "/handoff-settings", "/email-storage/by-type/LEAD/" + b,
            "/email-storage/by-type/CHATLOG/" + b, "/email-storage/by-type/HANDOFF/" + b,
            "/conversations?limit=100&chatbotId=" + b, "/conversation-folders?chatbotId=" + b,
            "/crawl/documents?limit=100&chatbotId=" + b, "/crawl/jobs?limit=100&chatbotId=" + b,
            "/qna?limit=100&chatbotId=" + b, "/text-training?limit=100&chatbotId=" + b,
            "/knowledge-gap/" + b + "/analyze?days=90", "/audio-transcriptions?chatbotId=" + b}) {
        paths.push_back(path);
      }
    }
    // Keyed by the unfilled path text, so the views before and after line up entry by entry.
    json view = json::object();
    for (const auto& path : paths) {
      auto answer = send(owner_, "GET", path);
      // A non-200 read counts as a failure but is still stored, so the diff compares it too.
      EXPECT_EQ(answer->status, 200) << path;
      view[path] = jsonOf(answer);
    }
    return view;
  }

  // Must stay declared before sandbox_. Members are built in declaration order, whatever the
  // initializer list says, so the sandbox's constructor reads a path that already exists. The
  // database files are also removed only after the sandbox is destroyed.
  DatabaseWithUnassignedMember database_;
  TestSandbox sandbox_;
  // The owner's access token, used for all setup and for every owner-view read.
  std::string owner_;
  // One credential per caller: access tokens, except for kNimbusKey, which holds the key's secret.
  std::map<Caller, std::string> tokens_;
  // Maps a placeholder name, without braces, to its id; fill reads it for every path and body.
  std::map<std::string, std::string> ids_;
};

TEST_F(AccessGuardTest, EveryRouteRefusesCallersWhoMayNotSeeOrChange) {
  // Taken once, before any refused request. Every later view must equal it exactly, so ownerView
  // itself must only read.
  const auto before = ownerView();
  int requests = 0;
  // Routes run in table order, and every caller of a row is sent the request before the owner view
  // is read again.
  for (const auto& refusal : refusals()) {
    for (const auto caller : refusal.callers) {
      SCOPED_TRACE(callerEmails().at(caller) + " " + refusal.method + " " + refusal.path);
      auto answer = send(tokens_[caller], refusal.method, refusal.path, refusal.body);
      // A failed connection ends the test here, because the lines below dereference the reply.
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, refusal.status) << answer->body;
      // The message field as JSON text, which is "null" when the field is absent, so the checks
      // below compare strings.
      const auto message = jsonOf(answer).value("message", json()).dump();
      // A key refused with 403 must say that the API key was the reason, which sets its reply
      // apart from those of session callers.
      if (refusal.status == 403 && caller == Caller::kNimbusKey) {
        EXPECT_NE(message.find("API key"), std::string::npos) << message;
      } else if (refusal.status == 403) {
        // Comparing dumped strings means the message must be exactly the forbidden text.
        EXPECT_EQ(message, json(kForbidden).dump());
      } else {
        // A refusal, not a path the router does not know.
        EXPECT_EQ(message.find("Cannot "), std::string::npos) << message;
      }
      ++requests;
    }
    // Compared after each route so a failure names the route that changed something.
    EXPECT_EQ(json::diff(before, ownerView()), json::array())
        << refusal.method << " " << refusal.path << " changed what the owner sees";
  }
  // More than 100 caller-route pairs must have run, so a table cut short or rows with empty caller
  // lists are caught.
  EXPECT_GT(requests, 100);
}

// SetUp's last step mailed a lead of {acme} as the owner, so the outbox holds that one mail. The
// owner and the member assigned to {acme} see exactly it; the intruder and the unassigned member
// see nothing.
TEST_F(AccessGuardTest, TheOutboxShowsOnlyMailOfChatbotsTheCallerSees) {
  // Lists the bot id of each mail, in the order the outbox returns them.
  const auto mails = [&](const std::string& token) {
    std::vector<std::string> chatbots;
    const auto answer = jsonOf(send(token, "GET", "/sandbox/outbox"));
    for (const auto& mail : answer["data"]["mails"]) {
      chatbots.push_back(mail.value("chatbotId", ""));
    }
    return chatbots;
  };
  // Vector equality demands exactly one mail, for {acme}; a duplicate or a mail of another bot
  // fails.
  EXPECT_EQ(mails(owner_), std::vector<std::string>{kAcmeSupportChatbotId});
  EXPECT_EQ(mails(tokens_[Caller::kMember]), std::vector<std::string>{kAcmeSupportChatbotId});
  EXPECT_TRUE(mails(tokens_[Caller::kIntruder]).empty());
  EXPECT_TRUE(mails(tokens_[Caller::kUnassigned]).empty());
}

// The member lacks the chat-log delete grant, yet may clear a conversation they created
// themselves.
TEST_F(AccessGuardTest, MembersClearTheirOwnChatsWithoutTheChatLogDeleteGrant) {
  // Deletes exactly one conversation by id, with select-all off, and returns only the status.
  const auto clear = [&](const std::string& id) {
    return send(tokens_[Caller::kMember], "DELETE", "/conversations",
                R"({"chatbotId":"{acme}","conversationIds":[")" + id +
                    R"("],"excludeIds":[],"isSelectAll":false})")
        ->status;
  };
  // The owner's conversation on the same bot stays refused to the member.
  EXPECT_EQ(clear(ids_["conversation"]), 403);
  EXPECT_EQ(clear(ids_["memberConversation"]), 200);
  // The owner sees every record, so a 404 here shows the member's conversation was really deleted,
  // while the owner's still answers 200.
  EXPECT_EQ(send(owner_, "GET", "/conversations/{memberConversation}")->status, 404);
  EXPECT_EQ(send(owner_, "GET", "/conversations/{conversation}")->status, 200);
}

// The rules mirror the desktop app's permission model.
TEST(AccessRules, FollowTheAppsPermissionModel) {
  // A business owner needs no permissions object and no assignment.
  User owner{.type = user_type::kBusinessOwner};
  // An admin whose permissions object grants chatLogs, denies configuration and leaves every other
  // key absent.
  User admin{.type = user_type::kAdmin,
             .adminPermissions = json{{"chatLogs", true}, {"configuration", false}}};
  // An admin without a permissions object is allowed everything, as the edit case on kTuneBot
  // shows.
  User openAdmin{.type = user_type::kAdmin};
  User member{.type = user_type::kTeamMember};
  // Grants per area: chatLogs with view turned off, manageLeads with view and delete but no edit,
  // qna given as a string instead of an object, and every other area absent.
  const Assignment assignment{.permissions = {{"chatLogs", {{"view", false}}},
                                              {"manageLeads", {{"view", true}, {"delete", true}}},
                                              {"qna", "malformed"}}};
  // user refers to the locals above, which outlive the vector of cases.
  struct Case {
    const char* name;
    const User& user;
    std::optional<Assignment> assignment;
    Area area;
    Action action;
    bool allowed;
  };
  // Across these cases an admin may view any area, may change one only where its key is true, gets
  // handoff along with chatLogs and always has leads. A member gets view only in an absent or
  // malformed area and only the listed actions in a listed one. A member never gets handoff, and
  // gets nothing without an assignment or with null permissions.
  const std::vector<Case> cases = {
      {"owner: everything", owner, std::nullopt, Area::kHandoff, Action::kDelete, true},
      {"admin: granted key", admin, std::nullopt, Area::kChatLogs, Action::kDelete, true},
      {"admin: handoff rides on chat logs", admin, std::nullopt, Area::kHandoff, Action::kEdit,
       true},
      {"admin: view without the key", admin, std::nullopt, Area::kTuneBot, Action::kView, true},
      {"admin: no edit without the key", admin, std::nullopt, Area::kAppearance, Action::kEdit,
       false},
      {"admin: a missing key is not granted", admin, std::nullopt, Area::kQna, Action::kAdd, false},
      {"admin: leads are always all", admin, std::nullopt, Area::kManageLeads, Action::kDelete,
       true},
      {"admin without the object: everything", openAdmin, std::nullopt, Area::kTuneBot,
       Action::kEdit, true},
      {"member: view switched off", member, assignment, Area::kChatLogs, Action::kView, false},
      {"member: explicit delete", member, assignment, Area::kManageLeads, Action::kDelete, true},
      {"member: edit not given", member, assignment, Area::kManageLeads, Action::kEdit, false},
      {"member: an absent area is view-only", member, assignment, Area::kTuneBot, Action::kView,
       true},
      {"member: malformed area is view-only", member, assignment, Area::kQna, Action::kEdit, false},
      {"member: never handoff", member, assignment, Area::kHandoff, Action::kView, false},
      {"member: nothing without an assignment", member, std::nullopt, Area::kTuneBot, Action::kView,
       false},
      {"member: nothing without a permissions object", member, Assignment{.permissions = nullptr},
       Area::kTuneBot, Action::kView, false},
  };
  // Each case's name is printed when its result differs.
  for (const auto& c : cases) {
    EXPECT_EQ(allows(c.user, c.assignment, c.area, c.action), c.allowed) << c.name;
  }
}

}  // namespace
}  // namespace palvinor::sandbox::testing
