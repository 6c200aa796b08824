#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "http/paging.hpp"

namespace palvinor::sandbox {

// What a route answers. Most answers are the `data` envelope; a few endpoints answer
// with a bare JSON value or a file body instead.
struct Reply {
  int status = 200;
  nlohmann::json json;
  std::string raw;
  std::string contentType = "application/json; charset=utf-8";
  // Set for answers written while they are produced (chunked); returning false drops the
  // connection without the closing chunk, as a failing server would.
  std::function<bool(httplib::DataSink&)> stream;
  // Extra response headers (a download's Content-Disposition).
  std::vector<std::pair<std::string, std::string>> headers;
};

Reply ok(nlohmann::json data, std::string message = "Success");
Reply created(nlohmann::json data, std::string message = "Created");
Reply paged(nlohmann::json docs, const PageQuery& query, std::int64_t totalDocs,
            std::string message = "Success");
Reply bare(nlohmann::json value, int status = 200);
Reply file(std::string content, std::string contentType);
Reply streamed(std::string contentType, std::function<bool(httplib::DataSink&)> writer);

}  // namespace palvinor::sandbox
