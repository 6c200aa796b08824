#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/paging.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

// The filters that the record lists (conversations, leads) share: a free-text search and a
// time window on `createdAt`. Times are normalised to the stored form so that they compare
// as text.
struct RecordFilter {
  std::optional<std::string> search;  // trimmed, lower-cased, never empty
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;

  bool admitsTime(const std::string& createdAt) const;
};

// "2026-01-01", "2026-01-01T10:00:00Z", "…:00.123Z" or with a "+hh:mm" offset → the
// stored ISO form (UTC with milliseconds); anything else → nothing.
std::optional<std::string> normaliseIsoTime(std::string_view text);

// `search`, `startDate`, `endDate`; an unreadable date is a 400 naming the field.
RecordFilter readRecordFilter(const Context& context);

// Paging like every list, but with a larger ceiling for the lists that grow their page
// size or export in one page.
PageQuery readRecordPaging(const Context& context, const SortColumns& sortable,
                           std::int64_t maxLimit);

// Every value of a repeated query parameter (`exportIds=a&exportIds=b`).
std::vector<std::string> queryValues(const Context& context, const std::string& key);
bool queryFlag(const Context& context, const std::string& key);

// A list of strings from a JSON body; a missing field is an empty list unless `required`.
// Problems are collected (class-validator style) instead of thrown.
std::vector<std::string> bodyStringList(const nlohmann::json& body, const std::string& field,
                                        bool required, std::vector<std::string>& problems);
// A boolean of a JSON body, false when missing; a wrong type is a problem.
bool bodyFlag(const nlohmann::json& body, const std::string& field,
              std::vector<std::string>& problems);

// Case-insensitive (ASCII) containment; `needleLower` is already lower-cased.
bool containsFolded(std::string_view haystack, std::string_view needleLower);
std::string lowerAscii(std::string_view text);

// The page of `items` that `page` asks for.
template <typename T>
std::vector<T> pageOf(const std::vector<T>& items, const PageQuery& page) {
  const auto offset = static_cast<std::size_t>(page.offset());
  if (offset >= items.size()) return {};
  const auto end = std::min(items.size(), offset + static_cast<std::size_t>(page.limit));
  return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(offset),
                        items.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace palvinor::sandbox
