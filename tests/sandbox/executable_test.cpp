/*
 * Runs the built sandbox binary as a child process with its standard output on a pipe, and checks
 * its command-line behaviour: the startup line with its port, the sign-in codes and request log it
 * prints, exit status 0 on SIGTERM or SIGINT, and 2 for bad options. SandboxProcess forks and
 * execs PALVINOR_SANDBOX_BINARY, reads output line by line with a five-second limit, and kills and
 * reaps the child on destruction if no test has already waited for it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The sandbox binary with its standard output on a pipe, as scripts run it.
class SandboxProcess {
 public:
  explicit SandboxProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    // In the child, standard output becomes the pipe's write end and both original descriptors are
    // closed. _exit(127) runs only when execv fails, and avoids running the test process's exit
    // handlers in the child.
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv{const_cast<char*>(PALVINOR_SANDBOX_BINARY)};
      for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child has exited.
    close(fds[1]);
    out_ = fds[0];
  }

  ~SandboxProcess() {
    // waitForExit sets pid_ to -1, so a child already reaped is not killed or waited for again.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The next line of output, or nothing when none arrives within five seconds.
  std::optional<std::string> nextLine() {
    // The deadline is fixed once, so waits across several partial reads share the same five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd fd{out_, POLLIN, 0};
      // A non-positive remaining time, a poll timeout or a poll error all end the wait with
      // nullopt.
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
        return std::nullopt;
      }
      char chunk[512];
      const auto n = read(out_, chunk, sizeof chunk);
      // A return of 0 means the child closed its output; a negative value means the read failed.
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Exit status after the signal, or -1 if it did not exit normally.
  int stopWith(int signal) {
    kill(pid_, signal);
    return waitForExit();
  }

  int waitForExit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by a signal is not WIFEXITED and yields -1, while a child that catches SIGTERM
    // and calls exit(0) yields 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

TEST(Executable, AnnouncesItselfPrintsCodesAndStopsCleanly) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // Port 0 lets the binary choose a free port, which is read back from the ready line. The fixed
    // code makes the printed sign-in code predictable.
    SandboxProcess process({"--port", "0", "--fixed-code", "135790"});
    const auto ready = process.nextLine();
    ASSERT_TRUE(ready);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(
        *ready, match, std::regex(R"(\[sandbox\] listening on http://127\.0\.0\.1:(\d+))")));

    httplib::Client client("127.0.0.1", std::stoi(match[1].str()));
    auto login =
        client.Post("/auth/login/email", R"({"email":"owner@example.com"})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    // The code line comes before the request's log line, as the two nextLine calls require.
    EXPECT_EQ(process.nextLine(), "[sandbox] sign-in code for owner@example.com: 135790");
    EXPECT_EQ(process.nextLine(), "[sandbox] POST /auth/login/email 200");

    EXPECT_EQ(process.stopWith(signal), 0);
  }
}

TEST(Executable, RefusesBadOptionsWithStatus2) {
  // An unknown value for --seed must make the binary exit with status 2.
  SandboxProcess process({"--seed", "everything"});
  EXPECT_EQ(process.waitForExit(), 2);
}

}  // namespace
