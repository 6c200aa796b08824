#pragma once

#include "knowledge/knowledge_routes.hpp"

namespace palvinor::sandbox {

class Router;

// Additions to a bot's knowledge that are not files: Q&A pairs and text snippets (cited
// at once) and crawl jobs.
void addTrainingRoutes(Router& router, const KnowledgeDependencies& deps);

}  // namespace palvinor::sandbox
