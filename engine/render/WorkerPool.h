// A few threads that share one job's pieces with the thread that asks: the walk of a long run of pictures
// is placed by several at once. The threads are made on the first job that has pieces to share, sleep
// while there is none (they never spin) and end with the pool.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng {

class WorkerPool {
 public:
  // `workers` threads besides the caller's (none: every piece runs on the caller).
  explicit WorkerPool(unsigned workers) : workers_(workers) {}
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls `piece(k)` once for each k in [0, count), on the calling thread and on the workers, and returns
  // when every call has returned: nothing of the job runs after. The caller takes pieces too, so a worker
  // slow to wake leaves its piece to it instead of being waited for. One job at a time, from one thread.
  template <class F>
  void run(size_t count, F&& piece) {
    if (count == 0) return;
    if (count == 1 || workers_ == 0) {
      for (size_t k = 0; k < count; ++k) piece(k);
      return;
    }
    using P = std::remove_reference_t<F>;
    run(count, const_cast<void*>(static_cast<const void*>(&piece)),
        [](void* ctx, size_t k) { (*static_cast<P*>(ctx))(k); });
  }

  unsigned workers() const { return workers_; }
  // Whether the threads have been made.
  bool started() const { return !threads_.empty(); }

 private:
  using Fn = void (*)(void*, size_t);
  void run(size_t count, void* ctx, Fn fn);
  void work();
  // Takes the next piece of job `gen`, if it has one left.
  bool take(uint64_t gen, uint32_t count, uint32_t& k);

  const unsigned workers_;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable wake_, finished_;
  bool stop_ = false;
  // The job, read under the lock.
  uint64_t gen_ = 0;
  void* ctx_ = nullptr;
  Fn fn_ = nullptr;
  uint32_t count_ = 0;
  uint32_t done_ = 0;    // pieces that have returned
  uint32_t toWake_ = 0;  // workers still to be woken for it, each by the last one woken
  // The job's number (low 32 bits) above the next piece to take: a worker still holding an older job can
  // take nothing of a newer one.
  std::atomic<uint64_t> next_{0};
};

}  // namespace eng
