/*
 * Builds Reply values for route handlers. The envelope builders put the payload under data beside
 * a message. created reuses ok and only changes the status to 201, and paged nests docs beside
 * pagination. The file and stream builders leave json null and carry their own content type with a
 * raw or chunked body.
 */
#include "http/reply.hpp"

namespace palvinor::sandbox {

Reply ok(nlohmann::json data, std::string message) {
  return Reply{200, {{"data", std::move(data)}, {"message", std::move(message)}}};
}

Reply created(nlohmann::json data, std::string message) {
  Reply reply = ok(std::move(data), std::move(message));
  reply.status = 201;
  return reply;
}

Reply paged(nlohmann::json docs, const PageQuery& query, std::int64_t totalDocs,
            std::string message) {
  return ok({{"docs", std::move(docs)}, {"pagination", pagination(query, totalDocs)}},
            std::move(message));
}

Reply bare(nlohmann::json value, int status) { return Reply{status, std::move(value)}; }

Reply file(std::string content, std::string contentType) {
  return Reply{200, nullptr, std::move(content), std::move(contentType)};
}

Reply streamed(std::string contentType, std::function<bool(httplib::DataSink&)> writer) {
  return Reply{200, nullptr, {}, std::move(contentType), std::move(writer)};
}

}  // namespace palvinor::sandbox
