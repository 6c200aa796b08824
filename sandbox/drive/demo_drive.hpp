#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace palvinor::sandbox {

// One file or folder of the stand-in Google Drive.
struct DriveItem {
  std::string id;
  std::string parentId;  // empty: in "My Drive"
  std::string name;
  std::string mimeType;
  bool isFolder = false;
  // Bytes as Google reports them: a number, digits as text, or null (folders and Google's
  // own document types have no size).
  nlohmann::json size;
  // What an import downloads: the file, or the text export of a Google document.
  std::string content;
  // When set, Google refuses the download and the import of this file fails with it.
  std::string exportError;
};

inline constexpr const char* kFolderMimeType = "application/vnd.google-apps.folder";

// The Drive every connected user sees: a few folders, one nested two deep, a folder of
// more files than one page holds, types the knowledge base takes and types it does not,
// sizes as numbers and as digit strings, and one file whose download Google refuses.
const std::vector<DriveItem>& demoDrive();

// The item with `id`, or nullptr.
const DriveItem* findDriveItem(const std::vector<DriveItem>& drive, const std::string& id);

}  // namespace palvinor::sandbox
