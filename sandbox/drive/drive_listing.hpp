#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "drive/demo_drive.hpp"

namespace palvinor::sandbox {

// What GET /google-drive/files asks for, as read from its query.
struct DriveListRequest {
  std::string folderId;  // empty: "My Drive"
  std::string query;     // trimmed; empty: no search
  std::string pageToken;
  int pageSize = 50;
};

inline constexpr int kDefaultDrivePageSize = 50;
inline constexpr int kMaxDrivePageSize = 100;

struct DriveListPage {
  std::vector<const DriveItem*> files;
  std::optional<std::string> nextPageToken;
};

// One page: with a query, every item whose name holds it (any case) wherever it is;
// without, the folder's own items. Folders first, then by name. 404 for a folder that is
// not in the Drive; 400 for a page token that was not handed out for this same listing.
DriveListPage listDrive(const std::vector<DriveItem>& drive, const DriveListRequest& request);

// The item as the files list answers it.
nlohmann::json toJson(const DriveItem& item);

}  // namespace palvinor::sandbox
