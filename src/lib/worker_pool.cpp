/*
 * Runs submitted tasks on a fixed set of threads that share one mutex-guarded deque and condition
 * variable; each worker pops the front task and runs it outside the lock.
 */
#include "lib/worker_pool.hpp"

namespace palvinor {

WorkerPool::WorkerPool(std::size_t threads) {
  threads_.reserve(threads);
  // Workers start here; threads_ is declared last, so the mutex, condition variable and queue
  // already exist.
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { runWorker(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::runWorker() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue can be empty here only once stopping_ is set, so queued tasks drain before each
      // worker exits.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace palvinor
