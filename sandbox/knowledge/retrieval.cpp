/*
 * Turns text into comparable terms and ranks passages against a question. searchTerms lower-cases,
 * drops stop words and folds endings. LexicalIndex stores each passage's terms once, and search
 * scores them with BM25. bestSentence picks the sentence to quote from a chosen passage. Queries
 * and passages go through the same searchTerms, so a word matches only when both sides reduce it
 * to the same stem.
 */
#include "knowledge/retrieval.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace palvinor::sandbox {
namespace {

const std::set<std::string, std::less<>>& stopWords() {
  static const std::set<std::string, std::less<>> words = {
      "a", "an", "and", "are", "as", "at", "be", "by", "can", "do", "does", "for", "from", "how",
      "i", "if", "in", "is", "it", "me", "my", "of", "on", "or", "our", "so", "that", "the",
      "their", "there", "this", "to", "was", "we", "what", "when", "where", "which", "who", "why",
      "will", "with", "you", "your", "any", "about", "have", "has", "get", "tell",
      // Question phrasing ("how long does it take", "how much") says nothing about the topic.
      "long", "much", "many", "take", "need", "know", "please"};
  return words;
}

// Folds the few plural and verb endings that matter for matching questions to text.
std::string stem(std::string word) {
  // Only the first matching rule applies, and the length floors keep short words whole: "policies"
  // -> "policy", "booking" -> "book", "booked" -> "book", "refunds" -> "refund", while "class"
  // stays.
  if (word.size() > 4 && word.ends_with("ies")) return word.substr(0, word.size() - 3) + "y";
  if (word.size() > 5 && word.ends_with("ing")) return word.substr(0, word.size() - 3);
  if (word.size() > 4 && word.ends_with("ed")) return word.substr(0, word.size() - 2);
  if (word.size() > 3 && word.ends_with('s') && !word.ends_with("ss")) word.pop_back();
  return word;
}

// A break falls after '.', '?', '!' or a newline only when whitespace or the end follows, so "3.5"
// stays whole. The tail after the last break is kept, and pieces that trim to nothing are dropped.
std::vector<std::string> sentences(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    current += text[i];
    const bool end = text[i] == '.' || text[i] == '?' || text[i] == '!' || text[i] == '\n';
    if (end && (i + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 1])))) {
      out.push_back(current);
      current.clear();
    }
  }
  out.push_back(current);
  std::vector<std::string> trimmed;
  for (auto& s : out) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) continue;
    const auto last = s.find_last_not_of(" \t\r\n");
    trimmed.push_back(s.substr(first, last - first + 1));
  }
  return trimmed;
}

}  // namespace

std::vector<std::string> searchTerms(std::string_view text) {
  std::vector<std::string> terms;
  std::string word;
  auto flush = [&] {
    // Stop words are tested before and after stemming, so "takes" folds to "take" and is still
    // dropped.
    if (!word.empty() && !stopWords().contains(word)) {
      auto stemmed = stem(word);
      if (!stopWords().contains(stemmed)) terms.push_back(std::move(stemmed));
    }
    word.clear();
  };
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters stay inside words, so accented words survive whole.
    if (std::isalnum(byte) || byte >= 0x80) {
      word += static_cast<char>(std::tolower(byte));
    } else {
      flush();
    }
  }
  flush();
  return terms;
}

LexicalIndex::LexicalIndex(const std::vector<std::string>& passages) {
  double total = 0;
  for (const auto& passage : passages) {
    terms_.push_back(searchTerms(passage));
    total += static_cast<double>(terms_.back().size());
  }
  // With no passages the average stays 0; search clamps it to at least 1 so length normalization
  // never divides by zero.
  if (!terms_.empty()) averageLength_ = total / static_cast<double>(terms_.size());
}

std::vector<Hit> LexicalIndex::search(std::string_view query, std::size_t limit) const {
  constexpr double k1 = 1.2;
  constexpr double b = 0.75;
  std::set<std::string> queryTerms;
  for (auto& term : searchTerms(query)) queryTerms.insert(std::move(term));

  const auto n = static_cast<double>(terms_.size());
  std::map<std::string, double> idf;
  for (const auto& term : queryTerms) {
    double containing = 0;
    for (const auto& doc : terms_) {
      if (std::find(doc.begin(), doc.end(), term) != doc.end()) containing += 1;
    }
    // n - containing + 0.5 is at least 0.5, so every idf is positive. With 4 passages and a term
    // in 1 of them: log(1 + 3.5 / 1.5) ≈ 1.20; in all 4: log(1 + 0.5 / 4.5) ≈ 0.11.
    idf[term] = std::log(1.0 + (n - containing + 0.5) / (containing + 0.5));
  }

  std::vector<Hit> hits;
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    const auto& doc = terms_[i];
    const auto length = static_cast<double>(doc.size());
    double score = 0;
    for (const auto& term : queryTerms) {
      const auto frequency = static_cast<double>(std::count(doc.begin(), doc.end(), term));
      if (frequency == 0) continue;
      score += idf[term] * frequency * (k1 + 1) /
               (frequency + k1 * (1 - b + b * length / std::max(averageLength_, 1.0)));
    }
    // With idf always positive, a score is positive exactly when the passage holds a query term.
    if (score > 0) hits.push_back({i, score});
  }
  // Stable, so passages with equal scores keep their index order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& x, const Hit& y) { return x.score > y.score; });
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::string bestSentence(std::string_view passage, std::string_view query) {
  const auto queryTerms = searchTerms(query);
  const std::set<std::string> wanted(queryTerms.begin(), queryTerms.end());
  std::string best;
  std::size_t bestOverlap = 0;
  for (const auto& sentence : sentences(passage)) {
    std::set<std::string> seen;
    for (auto& term : searchTerms(sentence)) {
      if (wanted.contains(term)) seen.insert(std::move(term));
    }
    // The first sentence is taken even with no shared term, and later ones only on a strictly
    // larger overlap; an empty passage yields an empty string.
    if (best.empty() || seen.size() > bestOverlap) {
      best = sentence;
      bestOverlap = seen.size();
    }
  }
  return best;
}

}  // namespace palvinor::sandbox
