// The keyring store is made on the main thread and then used from workers. In
// GLib 2.74 a worker's first lookup could deadlock against the main thread
// registering the application on the session bus: the worker, initialising
// SecretService's class, waited for GDBusConnection's type, which the main
// thread was registering while it waited for the class-initialisation lock
// the worker held. Each round below replays that race in a fresh process, as
// the program starts; a hung round is stopped by an alarm and counted.
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <latch>
#include <thread>

#include "credentials/secret_service_store.hpp"

namespace palvinor {
namespace {

// Offsets the two sides by a few microseconds, round by round, so the rounds
// sweep across the narrow window in which the deadlock happens.
void spinFor(int microseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (std::chrono::steady_clock::now() < until) {
  }
}

[[noreturn]] void raceOnce(int round) {
  alarm(5);
  SecretServiceStore store;  // as the program does, before any worker starts
  const int workerDelay = round % 2 ? (round / 2) % 30 : 0;
  const int mainDelay = round % 2 ? 0 : (round / 2) % 30;
  std::latch start(2);
  std::thread worker([&] {
    start.arrive_and_wait();
    spinFor(workerDelay);
    g_type_class_unref(g_type_class_ref(SECRET_TYPE_SERVICE));  // the lookup's first step
  });
  start.arrive_and_wait();
  spinFor(mainDelay);
  g_type_ensure(G_TYPE_DBUS_CONNECTION);  // what registering on the bus does first
  worker.join();
  _exit(0);
}

TEST(SecretServiceStoreThreads, AWorkersFirstLookupCannotDeadlockTheMainThread) {
  // Without the store readying the types, about one round in 200 hangs here.
  constexpr int kRounds = 2000;
  int hung = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) raceOnce(round);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++hung;
  }
  EXPECT_EQ(hung, 0) << hung << " of " << kRounds << " rounds did not finish";
}

}  // namespace
}  // namespace palvinor
