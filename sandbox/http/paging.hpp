#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace palvinor::sandbox {

// Sortable fields of one list: the name clients send → the SQL column it orders by.
// Only columns from this table ever reach SQL text.
using SortColumns = std::map<std::string, std::string>;

struct PageQuery {
  std::int64_t page = 1;
  std::int64_t limit = 10;
  std::string sortBy = "createdAt";
  bool descending = true;

  std::int64_t offset() const { return (page - 1) * limit; }
};

inline constexpr std::int64_t kMaxPageLimit = 100;

// Reads `page`, `limit`, `sortBy` and `sortOrder`; invalid values are a 400 listing
// every problem. `sortBy` defaults to createdAt when the list offers it.
PageQuery parsePageQuery(const std::multimap<std::string, std::string>& query,
                         const SortColumns& sortable);

// "ORDER BY <column> ASC|DESC" for a query that parsePageQuery accepted.
std::string orderByClause(const PageQuery& query, const SortColumns& sortable);

nlohmann::json pagination(const PageQuery& query, std::int64_t totalDocs);

}  // namespace palvinor::sandbox
