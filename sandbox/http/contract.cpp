#include "http/contract.hpp"

#include "http/cors.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {
namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

HandlerResponse answerPreflight(const httplib::Request& request, httplib::Response& response) {
  if (request.method != "OPTIONS") return HandlerResponse::Unhandled;
  const std::string origin = request.get_header_value("Origin");
  if (!origin.empty() && !isAllowedOrigin(origin)) {
    writeError(response, 403, "Origin not allowed");
    return HandlerResponse::Handled;
  }
  response.status = 204;
  response.set_header("Access-Control-Allow-Methods", kCorsAllowedMethods);
  response.set_header("Access-Control-Allow-Headers", kCorsAllowedHeaders);
  response.set_header("Access-Control-Max-Age", "600");
  return HandlerResponse::Handled;
}

void addCorsHeaders(const httplib::Request& request, httplib::Response& response) {
  const std::string origin = request.get_header_value("Origin");
  if (!origin.empty() && isAllowedOrigin(origin) &&
      !response.has_header("Access-Control-Allow-Origin")) {
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
  }
}

HandlerResponse fillErrorBody(const httplib::Request& request, httplib::Response& response) {
  if (!response.body.empty()) return HandlerResponse::Unhandled;
  if (response.status == 404) {
    writeError(response, 404, "Cannot " + request.method + " " + request.path);
  } else if (response.status == 413) {
    writeError(response, 413, "Request body is larger than the limit");
  } else {
    writeError(response, response.status, "Request could not be processed");
  }
  return HandlerResponse::Handled;
}

}  // namespace

void applyContract(httplib::Server& server, const ContractOptions& options) {
  const std::size_t threads = options.workerThreads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(options.payloadLimitBytes);
  // Answers go out as head and body writes; with Nagle on, the body waits for the
  // client's delayed ACK (about 40 ms per request on keep-alive connections).
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(100);
  server.set_keep_alive_timeout(2);
  server.set_pre_routing_handler(answerPreflight);
  server.set_post_routing_handler(addCorsHeaders);
  server.set_error_handler(httplib::Server::HandlerWithResponse(fillErrorBody));
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        writeError(response, 503, "Service temporarily unavailable");
      });
  if (options.requestLog) {
    server.set_logger([log = options.requestLog](const httplib::Request& request,
                                                 const httplib::Response& response) {
      log(request.method + " " + request.path + " " + std::to_string(response.status));
    });
  }
}

}  // namespace palvinor::sandbox
