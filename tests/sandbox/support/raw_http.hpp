#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace palvinor::sandbox::testing {

enum class Read { WholeAnswer, HeadOnly };

// Sends `request` byte for byte over a new connection to 127.0.0.1:port (no client
// library in between to tidy it up) and reads one answer: its head, then (WholeAnswer)
// the body its Content-Length or chunked framing announces, or up to the server's close.
// Nothing when the connection fails or no complete head arrives within `timeout` (the
// server waits for the rest of a request cut short; closing the sending side early would
// make cpp-httplib drop the request unanswered).
std::optional<std::string> exchangeRaw(int port, std::string_view request,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                       Read read = Read::WholeAnswer);

// The status code of an answer that starts with an HTTP/1.x status line, else 0.
int statusOf(std::string_view answer);

// The body of an answer (after the head), chunked framing left as it is.
std::string_view bodyOf(std::string_view answer);

}  // namespace palvinor::sandbox::testing
