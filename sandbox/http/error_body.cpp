/*
 * Builds NestJS-style JSON error bodies: reasonPhrase maps a status to its phrase, and errorBody
 * pairs that phrase with the message and status.
 */
#include "http/error_body.hpp"

namespace palvinor::sandbox {

std::string reasonPhrase(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    default:
      // Unlisted codes fall back by class: 502 reads Internal Server Error, 418 just Error.
      return status >= 500 ? "Internal Server Error" : "Error";
  }
}

nlohmann::json errorBody(int status, const nlohmann::json& message) {
  nlohmann::json body = {{"message", message}, {"statusCode", status}};
  const std::string reason = reasonPhrase(status);
  // A message equal to the phrase, such as 404 with "Not Found", leaves out error; a list message
  // always gets it.
  if (!(message.is_string() && message.get<std::string>() == reason)) body["error"] = reason;
  return body;
}

}  // namespace palvinor::sandbox
