#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

struct ComposedReply {
  std::string text;          // with [n] marks for the citations
  nlohmann::json citations;  // in mark order
};

inline constexpr const char* kNothingFoundReply =
    "I couldn't find anything about that in the sources I was trained on. Could you rephrase "
    "the question, or ask about something else?";

// An extractive answer: the most relevant sentence of each of the best passages, each
// followed by its citation mark.
ComposedReply composeReply(std::string_view question, const std::vector<Passage>& passages,
                           std::size_t maxCitations = 3);

// Cuts an answer into the pieces a model would stream: a word or two each, spaces kept,
// never inside a multi-byte character.
std::vector<std::string> streamPieces(std::string_view text);

}  // namespace palvinor::sandbox
