/*
 * Builds, once per process, the fixed set of folders and files that every linked user sees as
 * their Google Drive, and finds items in it by id. Small helpers turn a number into a stable id
 * and fill the DriveItem fields in the order they are declared. buildDrive lays out the root
 * items, the contents of each folder and 64 generated price sheets. demoDrive keeps the result in
 * a function-local static, so pointers from findDriveItem stay valid for the rest of the run.
 */
#include "drive/demo_drive.hpp"

#include <cstdio>

#include "knowledge/simple_pdf.hpp"

namespace palvinor::sandbox {
namespace {

// Google's own document types. exportForImport later maps them to plain text or CSV.
constexpr const char* kGoogleDoc = "application/vnd.google-apps.document";
constexpr const char* kGoogleSheet = "application/vnd.google-apps.spreadsheet";
constexpr const char* kGoogleSlides = "application/vnd.google-apps.presentation";

// Drive ids are opaque text; these keep to Drive's alphabet and stay the same across runs.
std::string driveId(int n) {
  char text[32];
  // The number is zero-padded to four digits: 7 gives "1PvDemoDrive0007" and 163, the last price
  // sheet, gives "1PvDemoDrive0163". Numbers must stay distinct, because findDriveItem returns the
  // first match.
  std::snprintf(text, sizeof text, "1PvDemoDrive%04d", n);
  return text;
}

// Folder numbers, used both as the folders' own ids and as the parents of their contents.
constexpr int kPolicies = 1;
constexpr int kPriceLists = 2;
constexpr int kArchive = 3;
constexpr int kArchive2025 = 4;
// Price sheets take numbers 100 to 163, clear of the hand-numbered items 1 to 32.
constexpr int kFirstPriceSheet = 100;
constexpr int kPriceSheets = 64;

// A parent of 0 becomes an empty parentId, which is how the listing finds root items. A folder has
// a null size, no content and no export error.
DriveItem driveFolder(int n, int parent, std::string name) {
  return {driveId(n),
          parent == 0 ? "" : driveId(parent),
          std::move(name),
          kFolderMimeType,
          true,
          nullptr,
          "",
          ""};
}

DriveItem driveDocument(int n, int parent, std::string name, std::string mimeType,
                        nlohmann::json size, std::string content) {
  return {driveId(n),
          parent == 0 ? "" : driveId(parent),
          std::move(name),
          std::move(mimeType),
          false,
          std::move(size),
          std::move(content),
          ""};
}

// A file of an importable type whose download still fails. Its content stays empty, and
// exportError carries the message the import reports for it.
DriveItem refusedDriveDocument(int n, int parent, std::string name, std::string mimeType,
                               nlohmann::json size, std::string why) {
  auto item = driveDocument(n, parent, std::move(name), std::move(mimeType), std::move(size), "");
  item.exportError = std::move(why);
  return item;
}

std::string priceSheet(int n) {
  // For n = 3 the data row is PL-301, "Pulse speaker 3" and a quoted price of 43.00.
  return "SKU,Product,Price\nPL-" + std::to_string(n) + "01,Pulse speaker " + std::to_string(n) +
         ",\"" + std::to_string(40 + n) + ".00\"\n";
}

std::vector<DriveItem> buildDrive() {
  std::vector<DriveItem> drive = {
      driveFolder(kPolicies, 0, "Policies"),
      driveFolder(kPriceLists, 0, "Price lists"),
      driveFolder(kArchive, 0, "Archive"),
      driveFolder(kArchive2025, kArchive, "2025"),
      driveDocument(10, 0, "Company handbook", kGoogleDoc, nullptr,
                    "Company handbook\n\nOur support desk answers within one business day. "
                    "Every customer gets a named account manager after their first order.\n\n"
                    "Gift cards never expire and can be combined with any promotion."),
      driveDocument(11, 0, "Onboarding deck", kGoogleSlides, nullptr,
                    "Welcome to Acme\n\nSlide 2: your first week. Meet the team on Monday and ship "
                    "a small fix by Friday."),
      driveDocument(12, 0, "Support rota", kGoogleSheet, nullptr,
                    "Day,Agent\nMonday,Ana\nTuesday,Ben\nWednesday,Chen\n"),
      driveDocument(13, 0, "Release notes.txt", "text/plain", "2048",
                    "Release 4.2\n\nThe mobile app now remembers the last delivery address."),
      driveDocument(14, 0, "Warranty terms.pdf", "application/pdf", 1572864,
                    simplePdf({"Warranty terms",
                               "Acme repairs or replaces a faulty gadget for two "
                               "years from the day of purchase."})),
      driveDocument(15, 0, "Team photo.jpg", "image/jpeg", 3145728, ""),
      refusedDriveDocument(16, 0, "Scanned contract.pdf", "application/pdf", "734003",
                           "Google Drive refused the download: the owner has turned off downloads "
                           "for this file."),
      driveDocument(17, 0, "Product video.mp4", "video/mp4", 52428800, ""),
      driveDocument(20, kPolicies, "Privacy policy", kGoogleDoc, nullptr,
                    "Privacy policy\n\nWe keep order records for seven years and delete chat "
                    "transcripts after ninety days."),
      driveDocument(21, kPolicies, "Refund policy.docx",
                    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                    48213, "PK\x03\x04 demo docx"),
      driveDocument(22, kPolicies, "Travel policy.doc", "application/msword", "96256", "demo doc"),
      driveDocument(23, kPolicies, "Expenses.xlsx",
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", 20480,
                    "PK\x03\x04 demo xlsx"),
      driveDocument(24, kPolicies, "Office map.png", "image/png", 512000, ""),
      driveDocument(30, kArchive2025, "Old price list.csv", "text/csv", "1536",
                    "SKU,Product,Price\nOLD-1,Pulse classic,29.00\n"),
      driveDocument(31, kArchive2025, "Budget 2025.xls", "application/vnd.ms-excel", 70000,
                    "demo xls"),
      driveDocument(32, kArchive2025, "Kick-off recording.m4a", "audio/mp4", 8000000, ""),
  };
  // 64 sheets in one folder is more than the default page of 50. Listing it gives a first page of
  // 50 with a next-page token, then a second page of 14.
  for (int i = 0; i < kPriceSheets; ++i) {
    const int n = i + 1;
    char name[48];
    std::snprintf(name, sizeof name, "Price sheet %02d.csv", n);
    // Every other size is digits in text, as Drive sends sizes of some files.
    nlohmann::json size = 900 + n * 37;
    // Even n gets text: n = 2 gives "974", while n = 1 gives the number 937.
    if (n % 2 == 0) size = std::to_string(900 + n * 37);
    drive.push_back(driveDocument(kFirstPriceSheet + i, kPriceLists, name, "text/csv",
                                  std::move(size), priceSheet(n)));
  }
  return drive;
}

}  // namespace

const std::vector<DriveItem>& demoDrive() {
  // Built on the first call only. The language guarantees this initialisation runs once, even with
  // concurrent callers.
  static const std::vector<DriveItem> drive = buildDrive();
  return drive;
}

const DriveItem* findDriveItem(const std::vector<DriveItem>& drive, const std::string& id) {
  // A linear scan. For demoDrive that is 84 items: 20 listed by hand and 64 price sheets. The
  // returned pointer points into the vector that was passed in.
  for (const auto& item : drive) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

}  // namespace palvinor::sandbox
