/*
 * Serves the self-update folder over HTTP: the manifest at a fixed path and package files by name.
 * Each request reads the file from disk, answering a JSON 404 when it cannot be opened.
 */
#include "updates/update_routes.hpp"

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace palvinor::sandbox {
namespace {

std::optional<std::string> readFile(const std::string& path) {
  // Opened in binary mode so packages come back byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void serveFile(httplib::Response& res, const std::string& path, const char* contentType) {
  auto contents = readFile(path);
  if (!contents) {
    res.status = 404;
    res.set_content(R"({"message":"Not found"})", "application/json");
    return;
  }
  res.set_content(*contents, contentType);
}

}  // namespace

void addUpdateRoutes(httplib::Server& server, std::string folder) {
  // The folder is captured by value, so the routes keep it after the caller's string is gone.
  server.Get("/desktop/latest.json", [folder](const httplib::Request&, httplib::Response& res) {
    serveFile(res, folder + "/latest.json", "application/json");
  });
  // A name of plain characters cannot leave the folder.
  server.Get(R"(/desktop/files/([A-Za-z0-9._-]+))",
             [folder](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               // Names starting with a dot, such as "." or "..", get a 404 with no body before the
               // disk is touched.
               if (name.starts_with('.')) {
                 res.status = 404;
                 return;
               }
               serveFile(res, folder + "/" + name, "application/octet-stream");
             });
}

}  // namespace palvinor::sandbox
