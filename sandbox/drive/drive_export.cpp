/*
 * Decides whether a demo Drive item can be imported and, if so, which file name, type and bytes
 * reach the knowledge base. exportForImport checks for a folder first, then the type, then a
 * refused download. Finally it maps Google's own types to the format they export as.
 */
#include "drive/drive_export.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace palvinor::sandbox {
namespace {

constexpr std::array<std::string_view, 10> kImportable{
    "application/pdf",
    "application/vnd.google-apps.document",
    "application/vnd.google-apps.spreadsheet",
    "application/vnd.google-apps.presentation",
    "application/msword",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.ms-excel",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "text/csv",
    "text/plain",
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kGoogleExports{{
    {"application/vnd.google-apps.document", "text/plain"},
    {"application/vnd.google-apps.spreadsheet", "text/csv"},
    {"application/vnd.google-apps.presentation", "text/plain"},
}};

}  // namespace

bool isImportableDriveType(const std::string& mimeType) {
  // An exact, case-sensitive match against the ten types listed above.
  return std::ranges::find(kImportable, mimeType) != kImportable.end();
}

std::variant<DriveExport, std::string> exportForImport(const DriveItem& item) {
  if (item.isFolder) return std::string("Folders cannot be imported: open it and choose files");
  if (!isImportableDriveType(item.mimeType)) {
    return std::string("This file type cannot be imported");
  }
  if (!item.exportError.empty()) return item.exportError;
  std::string mimeType = item.mimeType;
  // At most one pair matches. Any other importable type passes through unchanged, so a PDF stays
  // application/pdf.
  for (const auto& [google, exported] : kGoogleExports) {
    if (google == mimeType) mimeType = exported;
  }
  return DriveExport{item.name, std::move(mimeType), item.content};
}

}  // namespace palvinor::sandbox
