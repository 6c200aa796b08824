#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "commands/auth/token_vault.hpp"
#include "commands/register_commands.hpp"
#include "credentials/memory_credential_store.hpp"
#include "lib/auth_state.hpp"
#include "lib/command_table.hpp"
#include "lib/http_client.hpp"
#include "lib/worker_pool.hpp"
#include "shell/headless/headless_shell.hpp"
#include "support/fake_backend.hpp"

namespace palvinor {
namespace {

using nlohmann::json;

// A keyring that is locked: every call waits, as it would while the unlock
// prompt is up, until the test lets it go.
class LockedKeyring : public MemoryCredentialStore {
 public:
  void lock() {
    std::lock_guard guard(mutex_);
    locked_ = true;
  }
  void unlock() {
    {
      std::lock_guard guard(mutex_);
      locked_ = false;
    }
    changed_.notify_all();
  }
  // Blocks until a call is waiting in the store.
  void waitForACaller() {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return waiting_ > 0; });
  }
  ~LockedKeyring() override { unlock(); }

 protected:
  StoreOutcome<std::unique_ptr<CredentialEntry>> openEntry(const CredentialName& name) override {
    {
      std::unique_lock guard(mutex_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(guard, [this] { return !locked_; });
      --waiting_;
    }
    return MemoryCredentialStore::openEntry(name);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool locked_ = false;
  int waiting_ = 0;
};

// The test's thread plays the main thread: replies are queued for it and run
// when it turns its loop.
class MainLoop {
 public:
  void post(std::function<void()> task) {
    {
      std::lock_guard guard(mutex_);
      tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
  }
  // Runs queued tasks until `done`; false if it never came (a hang guard, not
  // a timing check).
  bool turnUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      std::unique_lock guard(mutex_);
      if (!changed_.wait_until(guard, giveUp, [this] { return !tasks_.empty(); })) return false;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      guard.unlock();
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
};

struct Answer {
  std::optional<CommandResult> result;
  CommandReply reply() {
    return [this](const CommandResult& given) { result = given; };
  }
  json shown() const {
    if (!result) return "unanswered";
    return result->ok() ? json{{"ok", result->value()}} : json{{"err", result->error()}};
  }
};

TEST(KeyringOffTheMainThread, ALockedKeyringHoldsUpNoMainThreadCommand) {
  testing::FakeBackend backend;
  HttpGlobalInit httpInit;
  HttpClient http;
  AuthState auth(http, backend.baseUrl());
  std::ostringstream output;
  LineWriter writer(output);
  HeadlessShell shell(writer, {});
  LockedKeyring keyring;
  CommandContext context{auth, shell, keyring};
  CommandTable table;
  registerCommands(table, context);
  MainLoop mainLoop;
  WorkerPool workers(4);
  // A failing case must not leave a worker in the store: the pool's end joins it.
  struct UnlockAtEnd {
    LockedKeyring& keyring;
    ~UnlockAtEnd() { keyring.unlock(); }
  } unlockAtEnd{keyring};
  const CommandExecutor executor{
      [&workers](std::function<void()> task) { workers.submit(std::move(task)); },
      [&mainLoop](std::function<void()> task) { mainLoop.post(std::move(task)); }};
  ASSERT_TRUE(store_refresh_token(keyring, "refresh-A").ok());

  struct Case {
    std::string command;
    json answer;
  };
  // In order: the second sees what the first left.
  const Case cases[] = {
      {"has_session", {{"ok", true}}},
      {"logout", {{"ok", nullptr}}},
      {"has_session", {{"ok", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    keyring.lock();
    Answer held;
    table.invoke(c.command, json::object(), executor, held.reply());
    keyring.waitForACaller();
    // The main thread is free: a synchronous command answers at once and the
    // loop keeps turning.
    Answer meanwhile;
    table.invoke("google_login_available", json::object(), executor, meanwhile.reply());
    EXPECT_EQ(meanwhile.shown(), json({{"ok", true}}));
    bool ticked = false;
    mainLoop.post([&] { ticked = true; });
    EXPECT_TRUE(mainLoop.turnUntil([&] { return ticked; }));
    EXPECT_EQ(held.shown(), json("unanswered"));

    keyring.unlock();
    ASSERT_TRUE(mainLoop.turnUntil([&] { return held.result.has_value(); }));
    EXPECT_EQ(held.shown(), c.answer);
  }
}

}  // namespace
}  // namespace palvinor
