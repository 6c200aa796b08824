/*
 * Implements the test backends. FakeBackend serves GET and POST on any path from an httplib server
 * on a loopback port, records each request, and answers from the script set for that exact path,
 * or with a 404. HeldAnswer shares its state with the scripts it hands out, so a request can block
 * inside the server until the test releases it. DeadEndpoint reserves a bound port that never
 * listens, and SilentEndpoint accepts connections on a thread and keeps them open without replying
 * until it is destroyed.
 */
#include "fake_backend.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

namespace palvinor::testing {

struct FakeBackend::Server {
  httplib::Server http;
  int port = 0;
  std::thread thread;
};

// The handler copies each request into a SeenRequest and replies with whatever dispatch returns;
// it runs on the server's threads.
FakeBackend::FakeBackend() : server_(std::make_unique<Server>()) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    SeenRequest seen{request.method, request.path, request.get_header_value("Authorization"),
                     request.get_header_value("Content-Type"), request.body};
    Reply reply = dispatch(seen);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
  };
  server_->http.Get(".*", handler);
  server_->http.Post(".*", handler);
  // Binding before the listener thread starts gives baseUrl a known port; a non-positive port
  // means binding failed.
  server_->port = server_->http.bind_to_any_port("127.0.0.1");
  if (server_->port <= 0) throw std::runtime_error("the fake backend cannot bind");
  // The constructor returns only after the server reports running, so requests sent right after
  // construction find it listening.
  server_->thread = std::thread([this] { server_->http.listen_after_bind(); });
  while (!server_->http.is_running()) std::this_thread::yield();
}

FakeBackend::~FakeBackend() {
  // stop makes listen_after_bind return, so the join below can finish.
  server_->http.stop();
  server_->thread.join();
}

std::string FakeBackend::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(server_->port);
}

void FakeBackend::answer(const std::string& path, Script script) {
  std::lock_guard lock(mutex_);
  // A later answer for the same path replaces the earlier one.
  scripts_[path] = std::move(script);
}

void FakeBackend::answer(const std::string& path, Reply reply) {
  answer(path, [reply](const SeenRequest&) { return reply; });
}

std::vector<SeenRequest> FakeBackend::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so callers can inspect it while requests keep arriving.
  return requests_;
}

Reply FakeBackend::dispatch(const SeenRequest& request) {
  Script script;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    auto found = scripts_.find(request.path);
    // Requests to unscripted paths are recorded too, then get a 404.
    if (found == scripts_.end()) return {404, R"({"message":"Not found"})"};
    // The script is copied and run outside the lock, so a blocking script does not stop other
    // requests from being recorded or scripts from being replaced.
    script = found->second;
  }
  return script(request);
}

HeldAnswer::HeldAnswer(Reply reply) : state_(std::make_shared<State>()) {
  state_->reply = std::move(reply);
}

HeldAnswer::~HeldAnswer() { release(); }

FakeBackend::Script HeldAnswer::script() {
  // The lambda keeps State alive through the shared pointer, so a request still inside the server
  // after the HeldAnswer is destroyed does not touch freed state.
  return [state = state_](const SeenRequest&) {
    std::unique_lock lock(state->mutex);
    state->arrived = true;
    state->changed.notify_all();
    // Marks the arrival, then blocks until release; the wait's predicate lets a release that came
    // first pass straight through.
    state->changed.wait(lock, [&] { return state->released; });
    return state->reply;
  };
}

void HeldAnswer::waitUntilArrived() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->arrived; });
}

void HeldAnswer::release() {
  std::lock_guard lock(state_->mutex);
  // released is never reset, so every later request through this script answers at once.
  state_->released = true;
  state_->changed.notify_all();
}

std::string tokenAnswer(const std::string& accessToken, const std::string& refreshToken) {
  return nlohmann::json{
      {"message", "ok"},
      {"data",
       {{"user", {{"id", "u1"}}},
        {"tokens", {{"accessToken", accessToken}, {"refreshToken", refreshToken}}}}}}
      .dump();
}

namespace {

// A TCP socket bound to a free loopback port (listening when `backlog` is given); -1
// on failure, with nothing left open.
int bindLoopback(int& port, std::optional<int> backlog = std::nullopt) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is left at zero, so bind picks a free port and getsockname reads it back.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      (backlog && ::listen(fd, *backlog) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

DeadEndpoint::DeadEndpoint() {
  // Without listen, connections to this port are refused.
  socket_ = bindLoopback(port_);
  if (socket_ < 0) throw std::runtime_error("cannot reserve a loopback port");
}

DeadEndpoint::~DeadEndpoint() { ::close(socket_); }

std::string DeadEndpoint::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

SilentEndpoint::SilentEndpoint() {
  socket_ = bindLoopback(port_, 64);
  // The pipe lets the destructor wake the acceptor's poll.
  if (socket_ < 0 || ::pipe(stopPipe_) != 0) {
    if (socket_ >= 0) ::close(socket_);
    throw std::runtime_error("cannot open a silent loopback listener");
  }
  acceptor_ = std::thread([this] {
    for (;;) {
      pollfd watched[2] = {{socket_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      // With no timeout, poll blocks until a connection or a stop byte arrives; an error ends the
      // thread.
      if (::poll(watched, 2, -1) < 0) return;
      // The stop pipe is checked before accepting, so shutdown wins even when a connection is
      // pending.
      if (watched[1].revents != 0) return;
      int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) continue;
      std::lock_guard lock(mutex_);
      // Accepted sockets are kept but never read or written, so clients wait for a reply that
      // never comes.
      connections_.push_back(connection);
    }
  });
}

SilentEndpoint::~SilentEndpoint() {
  char stop = 0;
  // A failed write would leave the acceptor blocked and the join hanging, so the process
  // terminates instead.
  if (::write(stopPipe_[1], &stop, 1) != 1) std::terminate();
  acceptor_.join();
  // Connections are closed only after the acceptor has stopped adding to the list.
  for (int connection : connections_) ::close(connection);
  for (int fd : {socket_, stopPipe_[0], stopPipe_[1]}) ::close(fd);
}

std::string SilentEndpoint::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

int SilentEndpoint::accepted() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(connections_.size());
}

}  // namespace palvinor::testing
