// Drives the sandbox's request handling with arbitrary requests. One sandbox (demo seed,
// in-memory database) serves on a loopback port inside this process; each input is one
// raw request in which HOST stands for the sandbox's own host and TOKEN for an access
// token of the demo owner, so mutations keep reaching the routes past the sign-in check.
// The input goes out as it is but for its framing: a head without its blank line gets
// one, and a request that is not chunked gets a Content-Length that matches the body
// that follows (else most mutations leave the server waiting seconds for bytes that
// never come). The answer must start with an HTTP status line that is not a 5xx (503, the
// documented answer to a fault inside a route, aside). Without an answer the sandbox
// must still answer a plain request; a crash or a sanitizer report in any server thread
// ends the run by itself.
#include <signal.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/sandbox.hpp"
#include "support/raw_http.hpp"

namespace {

using namespace palvinor::sandbox;
using palvinor::sandbox::testing::exchangeRaw;
using palvinor::sandbox::testing::Read;
using palvinor::sandbox::testing::statusOf;

constexpr const char* kCode = "246810";
// A framed request is answered in milliseconds; a chunked one cut short is left at this.
constexpr auto kAnswerTimeout = std::chrono::seconds(2);
constexpr auto kProbeTimeout = std::chrono::seconds(8);

struct Served {
  std::unique_ptr<Sandbox> sandbox;
  std::thread thread;
  int port = 0;
  std::string host;
  std::string token;
};

Served* served = nullptr;

[[noreturn]] void die(const char* why, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz_sandbox_request: %s\n%s\n", why, detail.substr(0, 400).c_str());
  std::abort();
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The stream knobs exist to make the sandbox wait (up to a minute each); left in, a few
// inputs would hold every worker thread and read as a server that stopped answering.
void disarmWaitKnobs(std::string& request) {
  for (std::size_t at = 0; (at = request.find("-Sandbox-", at)) != std::string::npos; ++at) {
    request[at + 1] = 'F';
  }
  for (std::size_t at = 0; (at = request.find("-sandbox-", at)) != std::string::npos; ++at) {
    request[at + 1] = 'f';
  }
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// See the top of the file: only the framing is made whole.
std::string framed(std::string request) {
  auto headEnd = request.find("\r\n\r\n");
  if (headEnd == std::string::npos) {
    request += "\r\n\r\n";
    headEnd = request.size() - 4;
  }
  std::string head = request.substr(0, headEnd + 2);
  const std::string body = request.substr(headEnd + 4);
  if (lowered(head).find("\r\ntransfer-encoding:") != std::string::npos) return request;
  std::string kept;
  for (std::size_t start = 0; start < head.size();) {
    auto end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    const auto line = head.substr(start, end - start);
    if (start == 0 || !lowered(line).starts_with("content-length:")) kept += line + "\r\n";
    start = end + 2;
  }
  // Always, even 0: a POST without one is read up to the connection's end.
  kept += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return kept + "\r\n" + body;
}

std::string post(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: " + served->host +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string signInOwner() {
  const std::string email = R"({"email":"owner@example.com")";
  exchangeRaw(served->port, post("/auth/login/email", email + "}"));
  const auto answer =
      exchangeRaw(served->port, post("/auth/verify/email", email + R"(,"otp":")" + kCode + "\"}"));
  if (!answer || statusOf(*answer) != 200) die("the owner could not sign in", answer.value_or(""));
  const auto key = answer->find("\"accessToken\":\"");
  if (key == std::string::npos) die("no access token in the sign-in answer", *answer);
  const auto start = key + 15;
  return answer->substr(start, answer->find('"', start) - start);
}

bool stillAnswers() {
  const auto probe = exchangeRaw(served->port,
                                 "GET /auth/me HTTP/1.1\r\nHost: " + served->host +
                                     "\r\nAuthorization: Bearer " + served->token + "\r\n\r\n",
                                 kProbeTimeout, Read::HeadOnly);
  return probe && statusOf(*probe) == 200;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A client that hangs up mid-answer must cost the server a write error, not the process.
  ::signal(SIGPIPE, SIG_IGN);
  served = new Served;
  SandboxConfig config;
  config.fixedCode = kCode;
  config.maxCodeRequestsPerWindow = 0;
  config.accessTokenLifetime = std::chrono::hours(24 * 30);
  config.replyPacing.pieceMs = 0;
  served->sandbox = std::make_unique<Sandbox>(std::move(config));
  const auto port = served->sandbox->bind(0);
  if (!port) die("the sandbox could not bind a loopback port");
  served->port = *port;
  served->host = "127.0.0.1:" + std::to_string(*port);
  served->thread = std::thread([] { served->sandbox->listen(); });
  served->thread.detach();
  served->token = signInOwner();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string request = framed(std::string(reinterpret_cast<const char*>(data), size));
  replaceAll(request, "HOST", served->host);
  replaceAll(request, "TOKEN", served->token);
  disarmWaitKnobs(request);

  const auto answer = exchangeRaw(served->port, request, kAnswerTimeout, Read::HeadOnly);
  if (!answer) {
    // Not every input is a request (a head cut short gets no answer); the server must
    // still be there for the next one.
    if (!stillAnswers()) die("the sandbox stopped answering", request);
    return 0;
  }
  const int status = statusOf(*answer);
  if (status < 100) die("the answer is not an HTTP status line", *answer);
  if (status >= 500 && status != 503) die("a 5xx answer", *answer + "\n-- for --\n" + request);
  return 0;
}
