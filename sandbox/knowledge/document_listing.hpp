#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "http/paging.hpp"
#include "knowledge/document_library.hpp"

namespace palvinor::sandbox {

// What the documents list may be sorted by; the values are unused (the list is sorted in
// memory, where the status is known), the keys check `sortBy`.
const SortColumns& documentSortColumns();
// The statuses a `status` filter may name.
const std::vector<std::string>& documentStatuses();

struct DocumentSelection {
  std::string search;  // case-insensitive, on the file name or page title; empty for all
  std::string status;  // empty for all
};

bool selects(const DocumentSelection& selection, const LibraryEntry& entry);

// The entries the selection keeps, sorted as `page` asks (ties by id), whole.
std::vector<LibraryEntry> selectAndSort(std::vector<LibraryEntry> entries,
                                        const DocumentSelection& selection, const PageQuery& page);

nlohmann::json toJson(const LibraryEntry& entry);

// The figures of the knowledge view's statistics strip, over the uploaded and seeded
// files (crawled pages are not files).
nlohmann::json documentAnalytics(const std::vector<LibraryEntry>& entries);

}  // namespace palvinor::sandbox
