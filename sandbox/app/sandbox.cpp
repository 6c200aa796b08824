/*
 * Builds the whole sandbox server. A single Parts object owns the database, every store, the token
 * machinery, the HTTP server and the router. The Sandbox constructor seeds data and registers each
 * feature's routes against those shared stores, handing most families one ChatbotServices value.
 * Callers then bind a port, which also tells ServedOrigin the real port, and listen; stop ends the
 * server, and the destructor calls it. The router authenticates requests through authenticate for
 * access tokens and userOfApiKey for API keys.
 */
#include "app/sandbox.hpp"

#include <sys/socket.h>

#include <chrono>

#include "access/admin_grants.hpp"
#include "account/account_routes.hpp"
#include "account/account_settings.hpp"
#include "aibuilder/builder_routes.hpp"
#include "aibuilder/builder_store.hpp"
#include "analytics/analytics_routes.hpp"
#include "analytics/demo_activity.hpp"
#include "apikeys/api_key_routes.hpp"
#include "apikeys/api_key_store.hpp"
#include "audio/audio_routes.hpp"
#include "audio/audio_store.hpp"
#include "audio/demo_recordings.hpp"
#include "auth/access_tokens.hpp"
#include "auth/auth_routes.hpp"
#include "auth/refresh_tokens.hpp"
#include "auth/sign_in_codes.hpp"
#include "billing/billing_ledger.hpp"
#include "billing/billing_routes.hpp"
#include "billing/billing_seed.hpp"
#include "billing/subscription_store.hpp"
#include "chatbots/assignments.hpp"
#include "chatbots/chatbot_store.hpp"
#include "chatbots/routes/chatbot_routes.hpp"
#include "chatdocs/chat_document_routes.hpp"
#include "chatdocs/chat_document_store.hpp"
#include "collaborators/collaborator_routes.hpp"
#include "conversations/conversation_routes.hpp"
#include "conversations/conversation_store.hpp"
#include "conversations/demo_conversations.hpp"
#include "crypto/random.hpp"
#include "db/database.hpp"
#include "deploy/deploy_routes.hpp"
#include "deploy/rate_limiter.hpp"
#include "deploy/visitor_sessions.hpp"
#include "domains/domain_routes.hpp"
#include "domains/domain_store.hpp"
#include "drive/drive_connections.hpp"
#include "drive/drive_routes.hpp"
#include "gaps/demo_gaps.hpp"
#include "gaps/gap_routes.hpp"
#include "gaps/gap_store.hpp"
#include "handoff/handoff_routes.hpp"
#include "handoff/handoff_seed.hpp"
#include "handoff/handoff_store.hpp"
#include "history/conversation_index.hpp"
#include "history/history_routes.hpp"
#include "history/history_seed.hpp"
#include "history/translation_store.hpp"
#include "http/contract.hpp"
#include "http/http_server.hpp"
#include "http/router.hpp"
#include "http/served_origin.hpp"
#include "knowledge/demo_documents.hpp"
#include "knowledge/demo_knowledge.hpp"
#include "knowledge/document_library.hpp"
#include "knowledge/document_routes.hpp"
#include "knowledge/knowledge_routes.hpp"
#include "knowledge/knowledge_store.hpp"
#include "leads/lead_routes.hpp"
#include "leads/lead_seed.hpp"
#include "leads/lead_store.hpp"
#include "oauth/oauth_routes.hpp"
#include "payments/checkout_pages.hpp"
#include "payments/checkout_sessions.hpp"
#include "plans/account_plan.hpp"
#include "profile/profile_codes.hpp"
#include "profile/profile_routes.hpp"
#include "prompts/prompt_routes.hpp"
#include "prompts/prompt_store.hpp"
#include "recipients/mail_outbox.hpp"
#include "recipients/recipient_routes.hpp"
#include "recipients/recipient_store.hpp"
#include "seed/demo_accounts.hpp"
#include "seed/large_seed.hpp"
#include "staff/staff_routes.hpp"
#include "support/support_routes.hpp"
#include "support/support_store.hpp"
#include "team/deletion_requests.hpp"
#include "team/invitation_store.hpp"
#include "team/team_routes.hpp"
#include "updates/update_routes.hpp"
#include "users/user_store.hpp"
#include "voicecalls/appointment_store.hpp"
#include "voicecalls/voice_call_routes.hpp"
#include "voicecalls/voice_call_store.hpp"
#include "voicecalls/voice_seed.hpp"
#include "voiceline/voice_line_routes.hpp"
#include "voiceline/voice_line_seed.hpp"
#include "voiceline/voice_line_store.hpp"
#include "voiceline/voice_previews.hpp"

namespace palvinor::sandbox {
namespace {

// How long a machine translation takes to come back.
constexpr std::chrono::seconds kTranslationDelay{4};

// Only the request limit comes from the configuration; the other policy fields keep
// SignInCodePolicy's defaults.
SignInCodePolicy codePolicy(const SandboxConfig& config) {
  SignInCodePolicy policy;
  policy.maxRequestsPerWindow = config.maxCodeRequestsPerWindow;
  return policy;
}

}  // namespace

// Members are constructed in declaration order, not in the order of the initializer list. That is
// why config and db exist before any store takes them, and server exists before router takes it.
// Moving a declaration changes what is ready when its neighbours are built.
struct Sandbox::Parts {
  // codes, visitors and profileCodes each get their own generator: the configured fixed code when
  // there is one, otherwise fresh random codes.
  explicit Parts(SandboxConfig c)
      : config(std::move(c)),
        db(config.databasePath),
        users(db),
        chatbots(db),
        assignments(db),
        plans(db),
        settings(db),
        codes(db, codePolicy(config),
              config.fixedCode ? fixedCode(*config.fixedCode) : randomCodes()),
        refreshTokens(db, config.refreshTokenLifetime),
        recipients(db),
        outbox(db, recipients),
        leads(db),
        handoffs(db),
        knowledge(db, config.clock),
        documents(db, config.clock),
        driveConnections(db),
        audio(db),
        conversations(db),
        // After the conversations: it reads their tables.
        gaps(db),
        chatDocuments(db),
        conversationIndex(db),
        translations(db, kTranslationDelay),
        supportMessages(db),
        visitors(config.fixedCode ? fixedCode(*config.fixedCode) : randomCodes()),
        subscriptions(db),
        checkouts(db, config.clock),
        ledger(subscriptions, plans, config.clock),
        prompts(db),
        domains(db),
        builder(db),
        invitations(db),
        deletionRequests(db),
        apiKeys(db),
        profileCodes(db, config.fixedCode ? fixedCode(*config.fixedCode) : randomCodes()),
        voiceLines(db, config.clock),
        voiceCalls(db),
        appointments(db),
        // A fresh key per run: access tokens never outlive the process that signed them.
        accessTokens(JwtSigner(randomBytes(32)), config.accessTokenLifetime),
        router(
            server, [this](std::string_view token) { return authenticate(token); },
            [this](std::string_view key) {
              // The clock is read on each request, so a key whose expiry passes while the sandbox
              // runs stops working without a restart.
              return userOfApiKey(apiKeys, users, key, config.clock());
            }) {}

  // Checks the token through accessTokens against the configured clock, then reloads the user by
  // id, so a token whose user no longer exists yields nothing.
  std::optional<User> authenticate(std::string_view token) {
    auto claims = accessTokens.verify(token, config.clock());
    if (!claims) return std::nullopt;
    return users.findById(claims->userId);
  }

  // Declared first because db and several stores are initialised from its fields.
  SandboxConfig config;
  Database db;
  UserStore users;
  ChatbotStore chatbots;
  AssignmentStore assignments;
  AccountPlans plans;
  AccountSettings settings;
  SignInCodes codes;
  RefreshTokens refreshTokens;
  RecipientStore recipients;
  MailOutbox outbox;
  LeadStore leads;
  HandoffStore handoffs;
  KnowledgeStore knowledge;
  DocumentLibrary documents;
  DriveConnections driveConnections;
  // Default-constructed, like visitorLimits, voicePreviews, origin and server; these are built
  // without the database.
  ConsentStates driveConsents;
  AudioStore audio;
  ConversationStore conversations;
  GapStore gaps;
  ChatDocumentStore chatDocuments;
  ConversationIndex conversationIndex;
  TranslationStore translations;
  SupportStore supportMessages;
  VisitorSessions visitors;
  RateLimiter visitorLimits;
  SubscriptionStore subscriptions;
  CheckoutSessions checkouts;
  BillingLedger ledger;
  PromptStore prompts;
  DomainStore domains;
  BuilderStore builder;
  InvitationStore invitations;
  DeletionRequestStore deletionRequests;
  ApiKeyStore apiKeys;
  ProfileCodes profileCodes;
  VoiceLineStore voiceLines;
  VoicePreviews voicePreviews;
  VoiceCallStore voiceCalls;
  AppointmentStore appointments;
  AccessTokens accessTokens;
  // Learns the real port only in bind, after all routes are registered.
  ServedOrigin origin;
  HttpServer server;
  // Declared last, so server and every member the two lookups use already exist when it is built.
  Router router;
};

// Parts lives on the heap, so the references that route lambdas capture into it keep one address
// for the Sandbox's lifetime.
Sandbox::Sandbox(SandboxConfig config) : parts_(std::make_unique<Parts>(std::move(config))) {
  auto& p = *parts_;
  // Sets server-wide behaviour before any route exists; only /documents/upload gets the larger
  // body limit.
  applyContract(
      p.server,
      ContractOptions{
          .largeBodyPaths = {"/documents/upload"},
          // The file's limit plus room for the multipart framing around it.
          .largeBodyLimitBytes = kMaxKnowledgeFileBytes + 64 * 1024,
          .largeBodyRefusal = "The file is too large: the knowledge base takes files up to 25 MB",
          .requestLog = p.config.requestLog});
  // Demo data is seeded in both demo and large modes; the large account is added on top of it.
  if (p.config.seed != SeedMode::Empty) {
    seedDemoData(SeedContext{p.users, p.chatbots, p.assignments, p.plans, p.config.clock()});
    seedLeads(p.leads, p.config.clock());
    seedHandoffs(p.handoffs, p.config.clock());
    seedDemoKnowledge(p.knowledge, p.config.clock());
    seedDemoDocuments(p.documents, p.config.clock());
    seedDemoRecordings(p.audio, p.knowledge, p.config.clock());
    // Conversation seeding comes after the knowledge seeding, and each of these calls also
    // receives the knowledge store.
    seedDemoConversations(p.conversations, p.knowledge, p.config.clock());
    seedVisitorChats(p.conversations, p.translations, p.config.clock());
    seedDemoGapChats(p.conversations, p.knowledge, p.gaps, p.config.clock());
    seedDemoActivity(p.db, p.conversations, p.knowledge, p.settings, p.config.clock());
    // Billing, voice lines and appointments are seeded for kDemoOwner, the same account whose time
    // zone the appointments read.
    seedBilling(p.ledger, p.users, kDemoOwner.id(), p.config.clock());
    seedVoiceLines(p.voiceLines, kDemoOwner.id(), p.config.clock());
    seedVoiceCalls(p.voiceCalls, p.config.clock());
    // After the activity, which gives the account its time zone.
    seedAppointments(p.appointments, p.config.clock(), p.settings.timeZone(kDemoOwner.id()));
  }
  if (p.config.seed == SeedMode::Large) {
    // The seeding is timed with steady_clock, which wall-clock changes do not move, and the time
    // is reported only when startLog is set.
    const auto started = std::chrono::steady_clock::now();
    seedLargeAccount(SeedContext{p.users, p.chatbots, p.assignments, p.plans, p.config.clock()},
                     p.db, LargeSeedScale{}, {largeAccountCalls(p.voiceCalls)});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (p.config.startLog) {
      p.config.startLog(std::string("large seed (") + kLargeOwnerEmail + ") ready in " +
                        std::to_string(took.count()) + " ms");
    }
  }
  addAuthRoutes(p.router, AuthDependencies{
                              .users = p.users,
                              .codes = p.codes,
                              .refreshTokens = p.refreshTokens,
                              .accessTokens = p.accessTokens,
                              .clock = p.config.clock,
                              .deliverCode =
                                  [sink = p.config.codeOutput](const std::string& email,
                                                               const std::string& code) {
                                    // The sink is copied into the lambda; without one, codes are
                                    // still generated but printed nowhere.
                                    if (sink) sink("sign-in code for " + email + ": " + code);
                                  },
                          });
  addOAuthRoutes(p.server, p.router,
                 {.users = p.users,
                  .refreshTokens = p.refreshTokens,
                  .accessTokens = p.accessTokens,
                  .clock = p.config.clock});
  // Update routes exist only when a folder was given; otherwise no /desktop/ paths are registered
  // here.
  if (p.config.updatesDir) addUpdateRoutes(p.server, *p.config.updatesDir);
  // A single value, handed to most route families below, that carries the chatbot, assignment and
  // plan stores, the clock, the origin and a deletion requester.
  const ChatbotServices chatbots{p.chatbots, p.assignments,
                                 p.plans,    p.config.clock,
                                 p.origin,   deletionRequester(p.deletionRequests, p.config.clock)};
  // An administrator's switches hold for every route of their families, billing's too.
  p.router.setGate([](Context& c) {
    const auto& request = c.request();
    // Routes with no admin key pass untouched; for the rest, requireAdminKeyForRoute judges the
    // signed-in user.
    if (adminKeyForRoute(request.method, request.path)) {
      requireAdminKeyForRoute(c.requireUser(), request.method, request.path);
    }
  });
  addAccountRoutes(p.router, chatbots);
  addChatbotRoutes(p.router, chatbots);
  addRecipientRoutes(p.router, RecipientDependencies{
                                   .recipients = p.recipients,
                                   .outbox = p.outbox,
                                   .clock = p.config.clock,
                                   .chatbots = chatbots,
                               });
  addLeadRoutes(p.router, LeadDependencies{
                              .leads = p.leads,
                              .outbox = p.outbox,
                              .users = p.users,
                              .clock = p.config.clock,
                              .chatbots = chatbots,
                          });
  addHandoffRoutes(
      p.router,
      HandoffDependencies{.handoffs = p.handoffs, .clock = p.config.clock, .chatbots = chatbots});
  // Before the conversation routes: its GET routes answer theirs with the chat-log extras.
  addHistoryRoutes(p.router, HistoryDependencies{.conversations = p.conversations,
                                                 .index = p.conversationIndex,
                                                 .translations = p.translations,
                                                 .outbox = p.outbox,
                                                 .users = p.users,
                                                 .clock = p.config.clock,
                                                 .chatbots = chatbots});
  addConversationRoutes(p.router, ConversationDependencies{.conversations = p.conversations,
                                                           .knowledge = p.knowledge,
                                                           .prompts = p.prompts,
                                                           .chatDocuments = p.chatDocuments,
                                                           .chatbots = chatbots,
                                                           .clock = p.config.clock,
                                                           .pacing = p.config.replyPacing});
  // The ROI rate comes straight from the configuration, in US cents per conversation.
  addAnalyticsRoutes(p.router,
                     AnalyticsDependencies{
                         .conversations = p.conversations,
                         .handoffs = p.handoffs,
                         .settings = p.settings,
                         .chatbots = chatbots,
                         .rates = {.centsPerConversation = p.config.roiCentsPerConversation},
                     });
  addKnowledgeRoutes(p.router, KnowledgeDependencies{.knowledge = p.knowledge,
                                                     .documents = p.documents,
                                                     .chatDocuments = p.chatDocuments,
                                                     .chatbots = chatbots,
                                                     .clock = p.config.clock});
  addGapRoutes(
      p.router,
      GapDependencies{
          .gaps = p.gaps, .knowledge = p.knowledge, .chatbots = chatbots, .clock = p.config.clock});
  addDriveRoutes(p.router, DriveDependencies{.connections = p.driveConnections,
                                             .consents = p.driveConsents,
                                             .documents = p.documents,
                                             .chatbots = chatbots,
                                             .clock = p.config.clock});
  addAudioRoutes(p.router, AudioDependencies{.audio = p.audio,
                                             .knowledge = p.knowledge,
                                             .chatbots = chatbots,
                                             .clock = p.config.clock});
  addChatDocumentRoutes(
      p.router,
      ChatDocumentDependencies{.documents = p.chatDocuments,
                               .chatbotOfConversation =
                                   [&conversations = p.conversations](const std::string& id) {
                                     // The conversation store is captured by reference, so the
                                     // chat-document routes see conversations created after
                                     // startup.
                                     return conversations.chatbotOf(id);
                                   },
                               .chatbots = chatbots,
                               .clock = p.config.clock});
  addPromptRoutes(
      p.router,
      PromptDependencies{.prompts = p.prompts, .chatbots = chatbots, .clock = p.config.clock});
  // Support routes announce through the same output sink as sign-in codes.
  addSupportRoutes(p.router, SupportDependencies{.messages = p.supportMessages,
                                                 .clock = p.config.clock,
                                                 .announce = p.config.codeOutput});
  // One set of dependencies serves both the settings routes and the visitor routes, so they share
  // the visitor sessions and the rate limiter.
  const DeployDependencies deploy{.chatbots = chatbots,
                                  .knowledge = p.knowledge,
                                  .visitors = p.visitors,
                                  .limiter = p.visitorLimits,
                                  .clock = p.config.clock,
                                  .announce = p.config.codeOutput};
  addDeploySettingsRoutes(p.router, deploy);
  addVisitorRoutes(p.router, deploy);
  // Checkout pages are added to the server directly, not to the router; billing and voice-line
  // routes share the same checkout sessions.
  addCheckoutPages(p.server, p.checkouts);
  addBillingRoutes(
      p.router,
      BillingDependencies{.ledger = p.ledger, .checkouts = p.checkouts, .chatbots = chatbots});
  addCollaboratorRoutes(p.router, chatbots);
  addDomainRoutes(p.router, DomainDependencies{.domains = p.domains, .chatbots = chatbots});
  addBuilderRoutes(p.router, BuilderDependencies{.builder = p.builder, .chatbots = chatbots});
  // Shared by the team and staff routes, so both reach the same invitation and deletion-request
  // stores.
  const TeamDependencies team{.users = p.users,
                              .invitations = p.invitations,
                              .deletionRequests = p.deletionRequests,
                              .outbox = p.outbox,
                              .chatbots = chatbots,
                              .clock = p.config.clock,
                              .announce = p.config.codeOutput};
  addTeamRoutes(p.router, team);
  addStaffRoutes(p.router, team);
  // The chatbots value lets createKey bind a key only to a bot that AccessGuard finds for the
  // user.
  addApiKeyRoutes(p.router, ApiKeyDependencies{.keys = p.apiKeys, .chatbots = chatbots});
  addProfileRoutes(p.router, ProfileDependencies{
                                 .users = p.users,
                                 .codes = p.profileCodes,
                                 .chatbots = chatbots,
                                 .deliver = [sink = p.config.codeOutput](const std::string& line) {
                                   // As with the sign-in code sink, lines are dropped when no
                                   // output is configured.
                                   if (sink) sink(line);
                                 }});
  addVoiceLineRoutes(
      p.router,
      VoiceLineDependencies{.lines = p.voiceLines,
                            .checkouts = p.checkouts,
                            .previews = p.voicePreviews,
                            .chatbots = chatbots,
                            .clock = p.config.clock,
                            .periodCalls = [&calls = p.voiceCalls](const std::string& chatbotId,
                                                                   const std::string& sinceIso) {
                              // Voice-line routes reach the period's calls through this lambda
                              // rather than through the call store itself.
                              return calls.periodCalls(chatbotId, sinceIso);
                            }});
  addVoiceCallRoutes(
      p.router, VoiceCallDependencies{
                    .calls = p.voiceCalls,
                    .appointments = p.appointments,
                    .settings = p.settings,
                    .chatbots = chatbots,
                    .clock = p.config.clock,
                    .appointmentsEnabled = [&lines = p.voiceLines](const std::string& chatbotId) {
                      // Appointments are on for a bot only when it has a voice line whose address
                      // mode is not "none"; a bot with no line has them off.
                      const auto line = lines.findByChatbot(chatbotId);
                      return line && line->appointmentAddressMode != "none";
                    }});
}

// Stops the server while Parts and its stores still exist.
Sandbox::~Sandbox() { stop(); }

std::optional<int> Sandbox::bind(int port) {
  auto& server = parts_->server;
  // The library's default adds SO_REUSEPORT, which lets a second sandbox share
  // a port with a forgotten one and receive half of the requests. Only
  // SO_REUSEADDR here, so a port in use is an error.
  server.set_socket_options([](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  int bound = port;
  // Port 0 asks for any free port, and the chosen one is returned; a result of 0 or below means
  // binding failed.
  if (port == 0) {
    bound = server.bind_to_any_port("127.0.0.1");
    if (bound <= 0) return std::nullopt;
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    return std::nullopt;
  }
  // Reached only after a successful bind; the origin then learns the actual port, such as the one
  // picked for port 0.
  server.widenBacklog();
  parts_->origin.setPort(bound);
  return bound;
}

// Must follow bind, since it listens on the socket that bind prepared.
bool Sandbox::listen() { return parts_->server.listen_after_bind(); }

void Sandbox::stop() { parts_->server.stop(); }

// Returns the router by reference, so callers can reach it after the constructor has registered
// its routes.
Router& Sandbox::router() { return parts_->router; }

}  // namespace palvinor::sandbox
