// The threads that share a job's pieces: each piece once, none after the job returns, none when there is
// nothing to share.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "engine/render/WorkerPool.h"

namespace eng {
namespace {

TEST(WorkerPool, EveryPieceRunsOnceAndNothingOfAJobRunsAfterItReturns) {
  WorkerPool pool(3);
  pool.run(1, [](size_t) {});
  EXPECT_FALSE(pool.started()) << "a job of one piece needs no thread";
  std::set<std::thread::id> threads;
  for (int job = 0; job < 2000; ++job) {
    // Kept on the stack for this job alone: a piece run after the job returned would touch it after its
    // end (the sanitizers see that).
    std::vector<int> ran(static_cast<size_t>(1 + job % 9), 0);
    std::vector<std::thread::id> by(ran.size());
    pool.run(ran.size(), [&](size_t k) {
      ++ran[k];
      by[k] = std::this_thread::get_id();
    });
    for (size_t k = 0; k < ran.size(); ++k) ASSERT_EQ(ran[k], 1) << "job " << job << ", piece " << k;
    threads.insert(by.begin(), by.end());
  }
  EXPECT_TRUE(pool.started());
  EXPECT_LE(threads.size(), 4u) << "the caller and three workers";
}

TEST(WorkerPool, WithoutWorkersTheCallerRunsEveryPiece) {
  WorkerPool pool(0);
  std::vector<std::thread::id> by(5);
  pool.run(by.size(), [&](size_t k) { by[k] = std::this_thread::get_id(); });
  for (const auto& id : by) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_FALSE(pool.started());
}

}  // namespace
}  // namespace eng
