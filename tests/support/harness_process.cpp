/*
 * Runs a child program on three pipes and talks to it one line at a time: send() writes
 * newline-terminated JSON to its stdin, and next() reads stdout lines back as JSON within a
 * deadline. nextMatching() builds on next() to wait for a chosen line, and invoke() builds on it
 * to pair a request with its reply by id. Stderr is collected on the side into its own buffer. The
 * child is killed and reaped on destruction unless wait() has already recorded its exit.
 */
#include "harness_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

namespace palvinor::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads until read returns 0 or fails; on the non-blocking pipes this ends as soon as no more
// bytes are waiting, so it never blocks.
void drainInto(int fd, std::string& out) {
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return;
    out.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

// The path is fixed when the build sets the macro.
std::string harnessBinary() { return PALVINOR_HARNESS_BINARY; }

HarnessProcess::HarnessProcess(std::vector<std::string> args, std::vector<std::string> extraEnv) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // In the child, all six pipe ends are closed after dup2, so it holds only fds 0, 1 and 2 and
  // sees end of input once the parent closes its write end.
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    for (auto& assignment : extraEnv) putenv(assignment.data());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // execv does no PATH search, so args[0] must be a path; if exec fails, the exit code is 127.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes the child's ends so that stdout reports a hangup when the child exits.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  stderr_ = err[0];
  fcntl(stdout_, F_SETFL, O_NONBLOCK);
  fcntl(stderr_, F_SETFL, O_NONBLOCK);
  // Process-wide: writing to a child that has exited fails instead of killing the test, which lets
  // sendRaw throw.
  signal(SIGPIPE, SIG_IGN);
}

HarnessProcess::~HarnessProcess() {
  if (stdin_ >= 0) close(stdin_);
  // Skipped once wait() has recorded an exit, so a reaped pid is never signalled.
  if (!exitCode_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (stdout_ >= 0) close(stdout_);
  if (stderr_ >= 0) close(stderr_);
}

void HarnessProcess::sendRaw(const std::string& text) {
  std::string line = text + "\n";
  const char* data = line.data();
  size_t left = line.size();
  // Loops over partial writes until the whole line, newline included, is written.
  while (left > 0) {
    ssize_t n = write(stdin_, data, left);
    if (n <= 0) throw std::runtime_error("the harness closed its input");
    data += n;
    left -= static_cast<size_t>(n);
  }
}

void HarnessProcess::send(const nlohmann::json& line) { sendRaw(line.dump()); }

void HarnessProcess::closeInput() {
  if (stdin_ >= 0) close(stdin_);
  stdin_ = -1;
}

// A line already buffered is returned before any polling, so one drain that reads several lines
// hands them out one per call. A line that is not JSON comes back as {"unparsed": line}.
std::optional<nlohmann::json> HarnessProcess::next(std::chrono::milliseconds deadline) {
  auto end = Clock::now() + deadline;
  for (;;) {
    if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_discarded()) return nlohmann::json{{"unparsed", line}};
      return parsed;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fds[2] = {{stdout_, POLLIN, 0}, {stderr_, POLLIN, 0}};
    // A timeout or interruption loops back, and the next deadline check returns nullopt.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    if (fds[1].revents & POLLIN) drainInto(stderr_, stderrBuffer_);
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      size_t before = buffer_.size();
      drainInto(stdout_, buffer_);
      // A hangup with no new bytes means the output has ended; a trailing line without a newline
      // is never returned.
      if (buffer_.size() == before && (fds[0].revents & POLLHUP)) return std::nullopt;
    }
  }
}

// Each next() call gets only the time left, so the whole search stays within one deadline, and
// lines passed over pile up in skipped.
std::optional<nlohmann::json> HarnessProcess::nextMatching(
    const std::function<bool(const nlohmann::json&)>& match, std::chrono::milliseconds deadline) {
  auto end = Clock::now() + deadline;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = next(left);
    if (!line) return std::nullopt;
    if (match(*line)) return line;
    skipped.push_back(*line);
  }
}

// The request is {"id","cmd","args"}; the reply is the first line whose id equals this one, and a
// timeout or end of output throws.
nlohmann::json HarnessProcess::invoke(int id, const std::string& command,
                                      const nlohmann::json& args,
                                      std::chrono::milliseconds deadline) {
  send({{"id", id}, {"cmd", command}, {"args", args}});
  auto reply = nextMatching(
      [id](const nlohmann::json& line) { return line.contains("id") && line["id"] == id; },
      deadline);
  if (!reply) throw std::runtime_error("no reply to " + command);
  return *reply;
}

// Polls every 10 ms without blocking; death by signal maps to 128 plus the signal number, e.g.
// SIGKILL gives 137.
std::optional<int> HarnessProcess::wait(std::chrono::milliseconds deadline) {
  if (exitCode_) return exitCode_;
  auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Adds whatever stderr has waiting right now, then returns everything gathered so far.
std::string HarnessProcess::stderrText() {
  drainInto(stderr_, stderrBuffer_);
  return stderrBuffer_;
}

}  // namespace palvinor::testing
