/*
 * Checks how CommandTable dispatches a named command: a lookup by name, a check that args is an
 * object, then either a synchronous handler run inline or an asynchronous one run on the
 * executor's worker side, with its reply posted to the main side. RecordingExecutor supplies both
 * sides. Worker tasks run on a new thread that is joined before the call returns. Main tasks wait
 * in a queue until drainMain, so each test can see which thread ran the handler and which
 * delivered the reply.
 */
#include "lib/command_table.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <thread>

namespace palvinor {
namespace {

// Runs "worker" tasks on a real thread and "main" tasks when drained, so the
// test can see which thread each part ran on.
struct RecordingExecutor {
  // Main-side tasks wait here, in the order posted, until drainMain runs them.
  std::deque<std::function<void()>> mainQueue;
  // Id of the thread that last ran a worker task, compared with the thread the handler saw.
  std::thread::id workerThread;
  CommandExecutor executor() {
    // The first function is the worker side. Joining at once means the handler has finished before
    // invoke returns, yet it still ran on a thread other than the test's.
    return {[this](std::function<void()> task) {
              std::thread worker([this, task] {
                workerThread = std::this_thread::get_id();
                task();
              });
              worker.join();
            },
            [this](std::function<void()> task) { mainQueue.push_back(std::move(task)); }};
  }
  // The queue is checked again on every pass, so a task posted by a task being drained also runs.
  void drainMain() {
    while (!mainQueue.empty()) {
      auto task = std::move(mainQueue.front());
      mainQueue.pop_front();
      task();
    }
  }
};

TEST(CommandTable, RefusesUnknownNamesAndBadArgsWithoutRunningNativeCode) {
  CommandTable table;
  int runs = 0;
  table.addSync("known", [&](const Json&) {
    ++runs;
    return CommandResult::success(true);
  });
  RecordingExecutor rec;
  std::vector<std::string> errors;
  auto collect = [&](const CommandResult& r) { errors.push_back(r.ok() ? "ok" : r.error()); };

  // Three rejections: an unknown name, array args and string args. Each one answers through
  // collect without calling the handler, so runs stays 0.
  table.invoke("unknown", Json::object(), rec.executor(), collect);
  table.invoke("known", Json::array(), rec.executor(), collect);
  table.invoke("known", "text", rec.executor(), collect);

  EXPECT_EQ(runs, 0);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "command unknown not found");
  EXPECT_NE(errors[1].find("expected an object"), std::string::npos);
  EXPECT_NE(errors[2].find("expected an object"), std::string::npos);
}

TEST(CommandTable, SyncCommandsAnswerAtOnceOnTheCallingThread) {
  CommandTable table;
  table.addSync("echo",
                [](const Json& args) { return CommandResult::success(args.value("v", 0)); });
  RecordingExecutor rec;
  std::optional<CommandResult> answer;
  // A sync command answers before invoke returns; the main queue is never drained in this test.
  table.invoke("echo", Json{{"v", 7}}, rec.executor(), [&](const CommandResult& r) { answer = r; });
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(answer->value(), 7);
}

TEST(CommandTable, AsyncCommandsRunOnAWorkerAndReplyOnTheMainThread) {
  CommandTable table;
  std::thread::id ranOn;
  table.addAsync("work", [&](const Json&) {
    ranOn = std::this_thread::get_id();
    return CommandResult::failure("network: refused");
  });
  RecordingExecutor rec;
  std::optional<CommandResult> answer;
  std::thread::id repliedOn;
  table.invoke("work", Json::object(), rec.executor(), [&](const CommandResult& r) {
    answer = r;
    repliedOn = std::this_thread::get_id();
  });
  // The worker was joined, so the handler has run, but its reply still sits in mainQueue.
  EXPECT_FALSE(answer.has_value()) << "the reply must wait for the main thread";
  rec.drainMain();
  ASSERT_TRUE(answer.has_value());
  // A failure returned by the handler arrives as the error string, not as an exception.
  EXPECT_EQ(answer->error(), "network: refused");
  EXPECT_EQ(ranOn, rec.workerThread);
  EXPECT_EQ(repliedOn, std::this_thread::get_id());
}

TEST(CommandTable, AnEscapedExceptionBecomesTheErrorString) {
  CommandTable table;
  // The exception's what() text becomes the result's error.
  table.addSync("throws", [](const Json&) -> CommandResult { throw std::runtime_error("boom"); });
  RecordingExecutor rec;
  std::optional<CommandResult> answer;
  table.invoke("throws", Json::object(), rec.executor(),
               [&](const CommandResult& r) { answer = r; });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error(), "boom");
}

TEST(CommandTable, RefusesADuplicateRegistration) {
  CommandTable table;
  table.addSync("a", [](const Json&) { return CommandResult::success(nullptr); });
  // Sync and async commands share one namespace, so reusing "a" throws even though the kind
  // differs.
  EXPECT_THROW(table.addAsync("a", [](const Json&) { return CommandResult::success(nullptr); }),
               std::logic_error);
}

}  // namespace
}  // namespace palvinor
