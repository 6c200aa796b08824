/*
 * Builds the raw HTTP/1.1 responses a loopback listener sends and the small HTML page they carry;
 * answer() joins the status line, the fixed headers and the body into one string.
 */
#include "commands/loopback/loopback_answer.hpp"

namespace palvinor {
namespace {

std::string answer(std::string_view statusLine, std::string_view body) {
  std::string text = "HTTP/1.1 ";
  text += statusLine;
  text += "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
  // Byte count of the body, so a 12-byte body gives Content-Length: 12.
  text += std::to_string(body.size());
  text += "\r\nConnection: close\r\n\r\n";
  text += body;
  return text;
}

}  // namespace

std::string loopbackOkAnswer(std::string_view body) { return answer("200 OK", body); }

std::string loopbackNotFoundAnswer() { return answer("404 Not Found", ""); }

std::string closeTabPage(std::string_view heading, std::string_view sentence) {
  std::string page =
      "<!doctype html><meta charset=utf-8><title>Palvinor</title><body "
      "style=\"font-family:system-ui;display:flex;justify-content:center;padding-top:18vh\">"
      "<div style=\"text-align:center\"><h2>";
  // Heading and sentence go in as given, without HTML escaping.
  page += heading;
  page += "</h2><p>";
  page += sentence;
  page += "</p></div>";
  return page;
}

}  // namespace palvinor
