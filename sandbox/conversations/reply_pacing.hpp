#pragma once

#include <httplib.h>

#include <optional>
#include <string>

namespace palvinor::sandbox {

// How the reply stream behaves, so clients can exercise their slow and broken paths.
// Command-line options set the defaults; a request may override each with a header
// (tests only: browsers do not send these).
struct ReplyPacing {
  int stallMs = 0;   // silence after the response head, before the first byte
  int pieceMs = 35;  // pause between content pieces
  // Close the connection after this many pieces, without a final event.
  std::optional<int> failAfterPieces;
  // Send this as an error event after the first piece and stop.
  std::optional<std::string> errorEvent;
};

inline constexpr const char* kStallHeader = "X-Sandbox-Stall-Ms";
inline constexpr const char* kPieceHeader = "X-Sandbox-Piece-Ms";
inline constexpr const char* kFailAfterHeader = "X-Sandbox-Fail-After";
inline constexpr const char* kErrorEventHeader = "X-Sandbox-Error-Event";

// The defaults with the request's overrides; malformed or negative numbers are ignored,
// waits are capped at a minute.
ReplyPacing pacingFor(const ReplyPacing& defaults, const httplib::Request& request);

}  // namespace palvinor::sandbox
