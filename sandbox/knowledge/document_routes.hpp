#pragma once

#include "knowledge/knowledge_routes.hpp"

namespace palvinor::sandbox {

class Router;

// The knowledge base's documents: the list with its search, filter and sort, the
// statistics strip, uploads and their training, deletion and downloads.
void addDocumentRoutes(Router& router, const KnowledgeDependencies& deps);

// The largest file the knowledge base takes.
inline constexpr std::size_t kMaxKnowledgeFileBytes = 25 * 1024 * 1024;

}  // namespace palvinor::sandbox
