/*
 * Builds bot answers without a model: composeReply indexes the given passages lexically, keeps the
 * strongest hits and joins one sentence from each with numbered citation marks. streamPieces then
 * slices a finished answer into the small chunks a paced stream sends.
 */
#include "conversations/reply_composer.hpp"

#include <algorithm>

#include "knowledge/retrieval.hpp"

namespace palvinor::sandbox {

ComposedReply composeReply(std::string_view question, const std::vector<Passage>& passages,
                           std::size_t maxCitations) {
  std::vector<std::string> texts;
  texts.reserve(passages.size());
  for (const auto& passage : passages) texts.push_back(passage.text);
  // The index is built per call over the passage texts, so a hit's index points straight back into
  // `passages`.
  const LexicalIndex index(texts);

  ComposedReply reply{"", nlohmann::json::array()};
  std::vector<std::string> used;
  const auto hits = index.search(question, maxCitations);
  for (const auto& hit : hits) {
    // Weak matches beside a strong one only add noise to the answer.
    if (hit.score < 0.5 * hits.front().score) break;
    const auto& passage = passages[hit.index];
    // The sentence is picked from the citation's own "text" when it has one, else from the passage
    // text.
    const auto sentence = bestSentence(passage.citation.value("text", passage.text), question);
    // Skipping repeats keeps mark numbers counting only the citations actually used.
    if (sentence.empty() || std::find(used.begin(), used.end(), sentence) != used.end()) continue;
    used.push_back(sentence);
    reply.citations.push_back(passage.citation);
    if (!reply.text.empty()) reply.text += ' ';
    // Marks follow the citation count, so the second sentence kept ends with " [2]".
    reply.text += sentence + " [" + std::to_string(reply.citations.size()) + "]";
  }
  if (reply.text.empty()) reply.text = kNothingFoundReply;
  return reply;
}

std::vector<std::string> streamPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  int words = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    current += text[i];
    // Split only after a space, which is never part of a multi-byte character.
    if (text[i] == ' ' && ++words == 2) {
      pieces.push_back(std::move(current));
      current.clear();
      words = 0;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

}  // namespace palvinor::sandbox
