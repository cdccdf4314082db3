#include "engine/render/WorkerPool.h"

#include <pthread.h>

#include <algorithm>

namespace eng {

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lk(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool WorkerPool::take(uint64_t gen, uint32_t count, uint32_t& k) {
  uint64_t v = next_.load(std::memory_order_relaxed);
  for (;;) {
    if ((v >> 32) != (gen & 0xffffffffu) || static_cast<uint32_t>(v) >= count) return false;
    if (next_.compare_exchange_weak(v, v + 1, std::memory_order_relaxed)) {
      k = static_cast<uint32_t>(v);
      return true;
    }
  }
}

void WorkerPool::run(size_t count, void* ctx, Fn fn) {
  if (threads_.empty()) {
    threads_.reserve(workers_);
    for (unsigned w = 0; w < workers_; ++w) {
      threads_.emplace_back([this] { work(); });
      pthread_setname_np(threads_.back().native_handle(), "walk");
    }
  }
  const auto n = static_cast<uint32_t>(count);
  uint64_t gen;
  {
    std::lock_guard lk(m_);
    gen = ++gen_;
    ctx_ = ctx, fn_ = fn, count_ = n, done_ = 0;
    // As many workers as there are pieces besides the caller's first. Waking a sleeping thread costs
    // the waker about as much as a piece saves it, so the caller wakes one, and each worker woken the
    // next.
    toWake_ = std::min<uint32_t>(n - 1, workers_) - 1;
    next_.store((gen & 0xffffffffu) << 32, std::memory_order_relaxed);
  }
  wake_.notify_one();
  uint32_t ran = 0;
  for (uint32_t k; take(gen, n, k); ++ran) fn(ctx, k);
  std::unique_lock lk(m_);
  done_ += ran;
  finished_.wait(lk, [&] { return done_ == n; });
}

void WorkerPool::work() {
  std::unique_lock lk(m_);
  uint64_t seen = 0;
  for (;;) {
    wake_.wait(lk, [&] { return stop_ || gen_ != seen; });
    if (stop_) return;
    seen = gen_;
    void* const ctx = ctx_;
    const Fn fn = fn_;
    const uint32_t n = count_;
    const bool another = toWake_ > 0;
    if (another) --toWake_;
    lk.unlock();
    if (another) wake_.notify_one();
    uint32_t ran = 0;
    for (uint32_t k; take(seen, n, k); ++ran) fn(ctx, k);
    lk.lock();
    if (ran > 0 && (done_ += ran) == n) finished_.notify_one();
  }
}

}  // namespace eng
