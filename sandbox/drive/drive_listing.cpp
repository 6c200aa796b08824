/*
 * Answers one page of the files list from the in-memory Drive. It filters by folder or by search,
 * sorts, takes a slice starting at an offset, and makes the token for the next slice. A page token
 * is base64url text holding a fingerprint of the folder and query, a colon and an item offset, so
 * it is accepted back only for the same listing.
 */
#include "drive/drive_listing.hpp"

#include <algorithm>
#include <cctype>

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

std::string caseFolded(std::string text) {
  // Folds one byte at a time, passing each through unsigned char as std::tolower requires.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// A token names an offset into one listing; the listing's fingerprint inside it keeps a
// token of another folder or search from being taken for this one.
std::string listingFingerprint(const DriveListRequest& request) {
  // The fingerprint is the first 16 hex characters of the digest.
  return sha256Hex(request.folderId + '\n' + request.query).substr(0, 16);
}

std::string pageTokenOf(const DriveListRequest& request, std::size_t offset) {
  // For the second page of a 50-item page size, this encodes the fingerprint, a colon and "50".
  return base64UrlEncode(listingFingerprint(request) + ':' + std::to_string(offset));
}

std::size_t pageOffsetOf(const DriveListRequest& request) {
  if (request.pageToken.empty()) return 0;
  const auto decoded = base64UrlDecode(request.pageToken);
  const auto prefix = listingFingerprint(request) + ':';
  if (!decoded || !decoded->starts_with(prefix)) fail(400, "Invalid page token");
  const auto digits = decoded->substr(prefix.size());
  // Allowing at most six digits keeps stoul far from overflow. Anything else after the prefix is a
  // 400.
  if (digits.empty() || digits.size() > 6 ||
      !std::ranges::all_of(digits, [](unsigned char ch) { return std::isdigit(ch) != 0; })) {
    fail(400, "Invalid page token");
  }
  return static_cast<std::size_t>(std::stoul(digits));
}

}  // namespace

DriveListPage listDrive(const std::vector<DriveItem>& drive, const DriveListRequest& request) {
  if (!request.folderId.empty()) {
    const auto* folder = findDriveItem(drive, request.folderId);
    if (folder == nullptr || !folder->isFolder) fail(404, "Folder not found");
  }
  const auto needle = caseFolded(request.query);
  std::vector<const DriveItem*> chosen;
  for (const auto& item : drive) {
    // A search ignores folderId when matching and looks at every item. Without a search, only
    // items whose parent is the folder are admitted, and root items have an empty parentId.
    const bool admitted = needle.empty() ? item.parentId == request.folderId
                                         : caseFolded(item.name).find(needle) != std::string::npos;
    if (admitted) chosen.push_back(&item);
  }
  // stable_sort keeps Drive order between names that are equal after case folding.
  std::ranges::stable_sort(chosen, [](const DriveItem* a, const DriveItem* b) {
    if (a->isFolder != b->isFolder) return a->isFolder;
    return caseFolded(a->name) < caseFolded(b->name);
  });
  // Clamped, so an offset past the end gives an empty page with no next token.
  const auto offset = std::min(pageOffsetOf(request), chosen.size());
  const auto end = std::min(chosen.size(), offset + static_cast<std::size_t>(request.pageSize));
  DriveListPage page;
  page.files.assign(chosen.begin() + static_cast<std::ptrdiff_t>(offset),
                    chosen.begin() + static_cast<std::ptrdiff_t>(end));
  // With 64 items and a page size of 50, the first call returns items 0 to 49 and a token for 50.
  // The second call returns items 50 to 63 and no token.
  if (end < chosen.size()) page.nextPageToken = pageTokenOf(request, end);
  return page;
}

nlohmann::json toJson(const DriveItem& item) {
  nlohmann::json out = {{"id", item.id},
                        {"name", item.name},
                        {"mimeType", item.mimeType},
                        {"isFolder", item.isFolder}};
  // Size is left out for folders and Google document types. Otherwise it is sent as stored, either
  // a number or a digit string.
  if (!item.size.is_null()) out["size"] = item.size;
  return out;
}

}  // namespace palvinor::sandbox
