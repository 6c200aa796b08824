/*
 * Overlays a request's test headers onto the server's pacing defaults. Waits are clamped to a
 * minute, while the failure count is taken uncapped.
 */
#include "conversations/reply_pacing.hpp"

#include <algorithm>
#include <charconv>

namespace palvinor::sandbox {
namespace {

constexpr int kMaxWaitMs = 60'000;

// Absent headers, trailing characters, out-of-range numbers and negatives all give no value, so
// "12ms" or "-5" leave the default in place.
std::optional<int> headerNumber(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  const auto text = request.get_header_value(name);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

ReplyPacing pacingFor(const ReplyPacing& defaults, const httplib::Request& request) {
  ReplyPacing pacing = defaults;
  if (auto v = headerNumber(request, kStallHeader)) pacing.stallMs = std::min(*v, kMaxWaitMs);
  if (auto v = headerNumber(request, kPieceHeader)) pacing.pieceMs = std::min(*v, kMaxWaitMs);
  if (auto v = headerNumber(request, kFailAfterHeader)) pacing.failAfterPieces = *v;
  if (request.has_header(kErrorEventHeader)) {
    // The header's text is used as it stands, empty included.
    pacing.errorEvent = request.get_header_value(kErrorEventHeader);
  }
  return pacing;
}

}  // namespace palvinor::sandbox
