/*
 * Installs on an httplib server the behaviour every answer shares: a worker pool, the body-size
 * ceiling, keep-alive limits and four hooks. Each request first passes the pre-routing screen,
 * Host and then text. An OPTIONS request that clears it is answered there as a preflight, and
 * anything else goes on to the routes. After routing, CORS headers are added. The error handler
 * fills an empty body for refusals the library makes itself, and the logger writes one escaped
 * line per request. Each hook the library calls outside its exception handling runs inside
 * guarded.
 */
#include "http/contract.hpp"

#include <algorithm>
#include <iostream>

#include "http/cors.hpp"
#include "http/request_screen.hpp"
#include "http/router.hpp"
#include "http/untrusted_text.hpp"

namespace palvinor::sandbox {
namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

// The library calls the error handler, the post-routing handler and the logger outside
// its exception handling, and an exception escaping a worker thread ends the process;
// these hooks therefore never let one out.
template <typename Hook>
void guarded(const char* hook, Hook&& run) noexcept {
  try {
    run();
  } catch (const std::exception& error) {
    std::cerr << "[sandbox] " << hook << " failed: " << escapeForLog(error.what()) << std::endl;
  } catch (...) {
    // Exceptions not derived from std::exception carry no text, so only the hook name is logged.
    std::cerr << "[sandbox] " << hook << " failed" << std::endl;
  }
}

// Only OPTIONS is answered here; any other method returns Unhandled and goes on to routing. A
// request with no Origin, from an allowed origin, or to an open embed path gets 204 with the
// allowed methods and headers, cacheable for 600 seconds.
HandlerResponse answerPreflight(const httplib::Request& request, httplib::Response& response) {
  if (request.method != "OPTIONS") return HandlerResponse::Unhandled;
  const std::string origin = request.get_header_value("Origin");
  if (!origin.empty() && !isAllowedOrigin(origin) && !isOpenToAnyOrigin(request.path)) {
    writeError(response, 403, "Origin not allowed");
    return HandlerResponse::Handled;
  }
  response.status = 204;
  response.set_header("Access-Control-Allow-Methods", kCorsAllowedMethods);
  response.set_header("Access-Control-Allow-Headers", kCorsAllowedHeaders);
  response.set_header("Access-Control-Max-Age", "600");
  return HandlerResponse::Handled;
}

// Exact string comparison against the request path, not a route pattern, so a path with extra
// segments or a trailing slash is not matched.
bool isLargeBodyPath(const ContractOptions& options, const std::string& path) {
  for (const auto& large : options.largeBodyPaths) {
    if (path == large) return true;
  }
  return false;
}

// Before any route: refuse foreign hosts (DNS rebinding) and bytes no route expects.
HandlerResponse screenThenPreflight(const httplib::Request& request, httplib::Response& response) {
  // Host is checked first, so a foreign host gets 421 even when its text is also bad; the text
  // screen runs only after Host passes.
  auto refusal = screenHost(request);
  if (!refusal) refusal = screenText(request);
  if (refusal) {
    writeError(response, refusal->status, refusal->message);
    return HandlerResponse::Handled;
  }
  // Only a request that cleared both screens can be answered as a preflight.
  return answerPreflight(request, response);
}

// Echoes the caller's own origin rather than "*", and Vary: Origin keeps caches from serving one
// origin's answer to another. An Allow-Origin the route already set is left alone.
void addCorsHeaders(const httplib::Request& request, httplib::Response& response) {
  const std::string origin = request.get_header_value("Origin");
  if (!origin.empty() && (isAllowedOrigin(origin) || isOpenToAnyOrigin(request.path)) &&
      !response.has_header("Access-Control-Allow-Origin")) {
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
  }
}

// A body a route already wrote is kept by returning Unhandled. Otherwise a JSON error is written
// for the status the library set. Example: an oversized body on a listed large-body path gets
// options.largeBodyRefusal, the same size elsewhere gets the generic limit text, and a 400 for an
// unparseable request gets "Request could not be processed".
HandlerResponse fillErrorBody(const ContractOptions& options, const httplib::Request& request,
                              httplib::Response& response) {
  if (!response.body.empty()) return HandlerResponse::Unhandled;
  if (response.status == 404) {
    writeError(response, 404, "Cannot " + request.method + " " + request.path);
  } else if (response.status == 413 && isLargeBodyPath(options, request.path)) {
    writeError(response, 413, options.largeBodyRefusal);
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
  // Each call builds a pool of workerThreads threads. The count is captured by value, so options
  // need not outlive this call.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // The library's ceiling must admit the largest body any route takes. With 8 MiB and 64 MiB it is
  // 64 MiB, and the router then refuses bodies over kPayloadLimitBytes on routes not marked for
  // large bodies.
  server.set_payload_max_length(
      options.largeBodyPaths.empty()
          ? options.payloadLimitBytes
          : std::max(options.payloadLimitBytes, options.largeBodyLimitBytes));
  // Answers go out as head and body writes; with Nagle on, the body waits for the
  // client's delayed ACK (about 40 ms per request on keep-alive connections).
  server.set_tcp_nodelay(true);
  // One keep-alive connection serves at most 100 requests and closes after 2 idle seconds.
  server.set_keep_alive_max_count(100);
  server.set_keep_alive_timeout(2);
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    // Inside the library's exception handling: an exception here becomes the 503 below.
    return screenThenPreflight(request, response);
  });
  server.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    guarded("CORS headers", [&] { addCorsHeaders(request, response); });
  });
  // options is copied into the handler, so its paths and refusal text stay valid after return. If
  // fillErrorBody throws, handled stays Unhandled and the library's own answer goes out.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [options](const httplib::Request& request, httplib::Response& response) {
        auto handled = HandlerResponse::Unhandled;
        guarded("error body", [&] { handled = fillErrorBody(options, request, response); });
        return handled;
      }));
  // Any handler exception becomes a JSON 503; the exception itself is dropped.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        guarded("exception answer",
                [&] { writeError(response, 503, "Service temporarily unavailable"); });
      });
  // With no requestLog, no logger is installed at all.
  if (options.requestLog) {
    server.set_logger([log = options.requestLog](const httplib::Request& request,
                                                 const httplib::Response& response) {
      guarded("request log", [&] {
        log(escapeForLog(request.method) + " " + escapeForLog(request.path) + " " +
            std::to_string(response.status));
      });
    });
  }
}

}  // namespace palvinor::sandbox
