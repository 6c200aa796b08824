#pragma once

#include <string>
#include <variant>

#include "drive/demo_drive.hpp"

namespace palvinor::sandbox {

// A Drive file as the knowledge base receives it.
struct DriveExport {
  std::string fileName;
  std::string mimeType;
  std::string bytes;
};

// The types an import takes: PDF, Word, Excel, CSV, plain text and Google's documents,
// spreadsheets and presentations.
bool isImportableDriveType(const std::string& mimeType);

// The download of `item` for training, or why it cannot be imported. Google's own types
// have no file of their own: documents and presentations come as plain text,
// spreadsheets as CSV, as Drive exports them.
std::variant<DriveExport, std::string> exportForImport(const DriveItem& item);

}  // namespace palvinor::sandbox
