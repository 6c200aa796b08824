/*
 * Turns list query parameters into a PageQuery, the SQL ORDER BY text, and the pagination block of
 * a paged answer. parsePageQuery collects every bad parameter before failing, so a single 400
 * lists all of them. orderByClause looks the accepted sort name up in the same SortColumns table,
 * so only mapped column text reaches SQL. pagination derives the page count and next and previous
 * flags from the total.
 */
#include "http/paging.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

std::optional<std::string> first(const std::multimap<std::string, std::string>& query,
                                 const std::string& key) {
  auto it = query.find(key);
  if (it == query.end()) return std::nullopt;
  return it->second;
}

// The whole text must parse: "", "12abc", "+3", "0" and values past int64 range are all rejected.
std::optional<std::int64_t> positiveInteger(const std::string& text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1) return std::nullopt;
  return value;
}

std::string joinKeys(const SortColumns& sortable) {
  std::string names;
  for (const auto& [name, column] : sortable) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

}  // namespace

PageQuery parsePageQuery(const std::multimap<std::string, std::string>& query,
                         const SortColumns& sortable) {
  PageQuery result;
  // createdAt is kept only when the table offers it. Otherwise the alphabetically first name is
  // used, since std::map is ordered; an empty table keeps createdAt.
  if (!sortable.contains(result.sortBy) && !sortable.empty()) {
    result.sortBy = sortable.begin()->first;
  }
  std::vector<std::string> problems;

  if (auto page = first(query, "page")) {
    if (auto value = positiveInteger(*page)) {
      result.page = *value;
    } else {
      problems.push_back("page must be a positive integer");
    }
  }
  if (auto limit = first(query, "limit")) {
    auto value = positiveInteger(*limit);
    // limit=100 passes and limit=101 fails, since kMaxPageLimit is 100.
    if (value && *value <= kMaxPageLimit) {
      result.limit = *value;
    } else {
      problems.push_back("limit must be an integer from 1 to " + std::to_string(kMaxPageLimit));
    }
  }
  if (auto sortBy = first(query, "sortBy")) {
    if (sortable.contains(*sortBy)) {
      result.sortBy = *sortBy;
    } else {
      problems.push_back("sortBy must be one of the following values: " + joinKeys(sortable));
    }
  }
  if (auto order = first(query, "sortOrder")) {
    if (*order == "asc" || *order == "desc") {
      result.descending = *order == "desc";
    } else {
      problems.push_back("sortOrder must be one of the following values: asc, desc");
    }
  }
  if (!problems.empty()) fail(400, std::move(problems));
  return result;
}

std::string orderByClause(const PageQuery& query, const SortColumns& sortable) {
  // at() throws for a name missing from the table, which parsePageQuery rules out whenever the
  // table is not empty.
  return "ORDER BY " + sortable.at(query.sortBy) + (query.descending ? " DESC" : " ASC");
}

nlohmann::json pagination(const PageQuery& query, std::int64_t totalDocs) {
  // Ceiling division: 25 docs at limit 10 give 3 pages, and 0 docs give 0 pages, so hasNextPage is
  // false even on page 1.
  const std::int64_t totalPages = (totalDocs + query.limit - 1) / query.limit;
  return {
      {"totalDocs", totalDocs},        {"total", totalDocs},
      {"limit", query.limit},          {"page", query.page},
      {"totalPages", totalPages},      {"hasNextPage", query.page < totalPages},
      {"hasPrevPage", query.page > 1},
  };
}

}  // namespace palvinor::sandbox
