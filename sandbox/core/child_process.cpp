/*
 * Runs an external program without a shell, writing `input` to its standard input and collecting
 * its standard output under a time limit and a size limit. Both pipes are close-on-exec, and spawn
 * file actions put the child's ends on its stdin and stdout and send stderr to /dev/null. The
 * parent then closes its copies of the child's ends so end-of-file can arrive. A single poll loop
 * writes and reads without blocking until output ends, the deadline passes or output grows too
 * large, and reap then collects the child. Fd closes descriptors on every early return, and
 * SigpipeBlocked spans the whole run.
 */
#include "core/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

extern char** environ;

namespace palvinor::sandbox {
namespace {

// Move-only owner of one descriptor, where -1 means none; a move leaves the source at -1 so the
// descriptor is closed exactly once.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

std::optional<Pipe> makePipe() {
  std::array<int, 2> ends{};
  // Close-on-exec keeps these ends out of any other program spawned meanwhile; the copies dup2
  // makes in the child do not carry the flag.
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Fd(ends[0]), Fd(ends[1])};
}

// A child that exits without reading all its input makes the write raise SIGPIPE, which
// would end the whole server: the signal is blocked in this thread while the child runs,
// and one it raised is taken off the thread's pending set before the mask is restored.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE already pending before the run belongs to someone else, so the destructor leaves
    // it pending.
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    if (!alreadyPending_) {
      const timespec now{0, 0};
      // A zero timeout drains every SIGPIPE this run raised without waiting.
      while (sigtimedwait(&pipeOnly_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipeOnly_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
};

// Waits for the child, killing it first when asked; never leaves a zombie behind.
int reap(pid_t pid, bool kill) {
  if (kill) ::kill(pid, SIGKILL);
  int status = 0;
  // A wait interrupted by a signal is retried. A child ended by a signal, SIGKILL included,
  // reports -1.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& input,
                         const ProgramLimits& limits) {
  ProgramResult result;
  // An empty argv returns with `started` false.
  if (argv.empty()) return result;
  const SigpipeBlocked sigpipeBlocked;
  auto stdinPipe = makePipe();
  auto stdoutPipe = makePipe();
  if (!stdinPipe || !stdoutPipe) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinPipe->read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, stdoutPipe->write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without closing the parent's copy of the stdout write end, reading would never see end-of-file
  // after the child exits.
  stdinPipe->read.reset();
  stdoutPipe->write.reset();
  if (spawned != 0) return result;
  result.started = true;

  ::fcntl(stdinPipe->write.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(stdoutPipe->read.get(), F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  // With nothing to send, stdin closes at once so the child reads end-of-file.
  if (input.empty()) stdinPipe->write.reset();
  const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
  std::array<char, 64 * 1024> buffer{};
  bool kill = false;
  // The loop ends only when stdout is closed after end-of-file or a read error, or on a break.
  while (stdoutPipe->read.get() >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = kill = true;
      break;
    }
    std::array<pollfd, 2> watched{
        {{stdoutPipe->read.get(), POLLIN, 0}, {stdinPipe->write.get(), POLLOUT, 0}}};
    // Once stdin is closed, only the stdout entry is polled.
    const nfds_t count = stdinPipe->write.get() >= 0 ? 2 : 1;
    // Poll waits at most the time left; after an interrupt the time left is recomputed.
    if (::poll(watched.data(), count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      kill = true;
      break;
    }
    if (count == 2 && watched[1].revents != 0) {
      const auto sent =
          ::write(stdinPipe->write.get(), input.data() + written, input.size() - written);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      // A child that stopped reading (or exited) gets no more: its output still counts.
      if (written >= input.size() || (sent < 0 && errno != EAGAIN && errno != EINTR)) {
        stdinPipe->write.reset();
      }
    }
    if (watched[0].revents != 0) {
      const auto got = ::read(stdoutPipe->read.get(), buffer.data(), buffer.size());
      if (got > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(got));
        // The chunk that crosses the limit stays in the output, so it can exceed maxOutputBytes by
        // less than one 64 KiB buffer.
        if (result.output.size() > limits.maxOutputBytes) {
          result.outputCut = kill = true;
          break;
        }
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        stdoutPipe->read.reset();
      }
    }
  }
  const int code = reap(pid, kill);
  // A killed child keeps exitCode at -1; its timedOut or outputCut flag explains why.
  if (!kill) result.exitCode = code;
  return result;
}

}  // namespace palvinor::sandbox
