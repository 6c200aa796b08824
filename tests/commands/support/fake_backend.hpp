#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace palvinor::testing {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string authorization;
  std::string contentType;
  std::string body;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// A stand-in for the service's token endpoints on a loopback port chosen by
// the system. Each path answers from a script the test sets; every request is
// recorded. Scripts run on the server's threads and may block.
class FakeBackend {
 public:
  using Script = std::function<Reply(const SeenRequest&)>;

  FakeBackend();
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  std::string baseUrl() const;
  void answer(const std::string& path, Script script);
  // Answers every request to `path` with `reply`.
  void answer(const std::string& path, Reply reply);
  std::vector<SeenRequest> requests() const;

 private:
  struct Server;
  Reply dispatch(const SeenRequest& request);

  mutable std::mutex mutex_;
  std::map<std::string, Script> scripts_;
  std::vector<SeenRequest> requests_;
  std::unique_ptr<Server> server_;
};

// Holds the backend's answer until the test lets it go, so the test can act
// while a request is under way.
class HeldAnswer {
 public:
  explicit HeldAnswer(Reply reply);
  // Lets a request still waiting go, so a failed test cannot hang the server.
  ~HeldAnswer();
  HeldAnswer(const HeldAnswer&) = delete;
  HeldAnswer& operator=(const HeldAnswer&) = delete;

  FakeBackend::Script script();
  void waitUntilArrived();
  void release();

 private:
  struct State {
    Reply reply;
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
  };
  std::shared_ptr<State> state_;
};

// The success body of the token endpoints.
std::string tokenAnswer(const std::string& accessToken, const std::string& refreshToken);

// A loopback address where nothing answers: the port is bound but never
// listens, for as long as this object lives.
class DeadEndpoint {
 public:
  DeadEndpoint();
  ~DeadEndpoint();
  DeadEndpoint(const DeadEndpoint&) = delete;
  DeadEndpoint& operator=(const DeadEndpoint&) = delete;
  std::string baseUrl() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

// A loopback backend that takes every connection and never writes a byte:
// the stalled server a request must not wait on for ever. Connections stay
// open until this object goes away.
class SilentEndpoint {
 public:
  SilentEndpoint();
  ~SilentEndpoint();
  SilentEndpoint(const SilentEndpoint&) = delete;
  SilentEndpoint& operator=(const SilentEndpoint&) = delete;
  std::string baseUrl() const;
  // How many connections it has taken so far.
  int accepted() const;

 private:
  int socket_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<int> connections_;
  std::thread acceptor_;
};

}  // namespace palvinor::testing
