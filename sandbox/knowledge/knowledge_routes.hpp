#pragma once

#include "chatbots/chatbot_access.hpp"
#include "chatdocs/chat_document_store.hpp"
#include "core/clock.hpp"
#include "knowledge/document_library.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

class Router;

struct KnowledgeDependencies {
  KnowledgeStore& knowledge;
  DocumentLibrary& documents;
  ChatDocumentStore& chatDocuments;
  ChatbotServices chatbots;
  Clock clock;
};

// The knowledge lists and additions (/crawl/documents and the document routes, /crawl/jobs,
// /qna, /text-training) and the citation download links (/chatbot/citation/download).
void addKnowledgeRoutes(Router& router, const KnowledgeDependencies& deps);

}  // namespace palvinor::sandbox
