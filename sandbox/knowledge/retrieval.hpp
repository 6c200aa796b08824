#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// Lower-case word stems of a text, without the most common English words. Crude on
// purpose: enough for questions to meet the passages that answer them.
std::vector<std::string> searchTerms(std::string_view text);

struct Hit {
  std::size_t index;  // position of the passage in the indexed list
  double score;
};

// Okapi BM25 over a fixed set of passages.
class LexicalIndex {
 public:
  explicit LexicalIndex(const std::vector<std::string>& passages);

  // The best passages for the query, best first, only those sharing a term with it.
  std::vector<Hit> search(std::string_view query, std::size_t limit) const;

 private:
  std::vector<std::vector<std::string>> terms_;
  double averageLength_ = 0;
};

// The sentence of a passage that shares the most terms with the query (the first on a
// tie), so a cited answer quotes the relevant part rather than a whole page.
std::string bestSentence(std::string_view passage, std::string_view query);

}  // namespace palvinor::sandbox
