#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/display/Image.h"
#include "engine/render/FrameCommands.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

uintptr_t addr(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}
uintptr_t blockOf(const void* p) {
  return addr(p) & ~(uintptr_t{ObjectPool::kBlockBytes} - 1);
}

// The KiB of the block holding `p` that the kernel has given pages for, or -1 once the block is unmapped.
long residentKiBOfBlock(const void* p) {
  constexpr size_t kPage = 4096;
  std::vector<unsigned char> in(ObjectPool::kBlockBytes / kPage);
  if (mincore(reinterpret_cast<void*>(blockOf(p)), ObjectPool::kBlockBytes, in.data()) != 0) return -1;
  long kib = 0;
  for (unsigned char c : in) kib += (c & 1) ? 4 : 0;
  return kib;
}

TEST(ObjectPool, SlotsFollowEachOtherInCreationOrderAndFreedOnesAreTakenFirst) {
  ObjectPool pool;
  std::vector<void*> a;
  for (int i = 0; i < 100; ++i) a.push_back(pool.allocate(300));  // a slot of 304
  EXPECT_EQ(addr(a[0]) % 64, 0u);
  for (size_t i = 1; i < a.size(); ++i) ASSERT_EQ(addr(a[i]) - addr(a[i - 1]), 304u) << i;
  // Another size lies in a block of its own.
  void* other = pool.allocate(64);
  EXPECT_NE(blockOf(other), blockOf(a[0]));
  EXPECT_EQ(pool.stats().blocks, 2u);
  EXPECT_EQ(pool.stats().liveSlots, 101u);

  pool.deallocate(a[40]);
  pool.deallocate(a[70]);
  EXPECT_EQ(pool.allocate(300), a[70]);
  EXPECT_EQ(pool.allocate(290), a[40]);
  EXPECT_EQ(addr(pool.allocate(300)), addr(a[99]) + 304);
  pool.deallocate(nullptr);
  EXPECT_EQ(pool.stats().liveSlots, 102u);
}

TEST(ObjectPool, FullBlocksAreHugePagesAndGoBackToTheSystemWithTheirObjects) {
  ObjectPool pool;
  // 1 KiB slots: a little over two blocks and a half.
  std::vector<char*> a;
  for (int i = 0; i < 5200; ++i) {
    auto* p = static_cast<char*>(pool.allocate(1000));
    std::memset(p, 0xab, 1000);
    a.push_back(p);
  }
  ObjectPool::Stats s = pool.stats();
  EXPECT_EQ(s.blocks, 3u);
  EXPECT_EQ(s.liveSlots, 5200u);
  EXPECT_EQ(s.hugeBlocks, 3u);  // the first past its half, the others from their start
  void* firstBlock = a.front();
  void* lastBlock = a.back();
  EXPECT_EQ(residentKiBOfBlock(firstBlock), 2048);

  // Freed in a scrambled order, the objects of a block that still has some stay as they were.
  std::mt19937 rng(7);
  std::shuffle(a.begin(), a.end(), rng);
  auto keep = std::find(a.begin(), a.end(), lastBlock);
  std::iter_swap(keep, a.end() - 1);
  for (size_t i = 0; i + 1 < a.size(); ++i) pool.deallocate(a[i]);
  EXPECT_EQ(static_cast<unsigned char>(a.back()[999]), 0xab);
  s = pool.stats();
  EXPECT_EQ(s.blocks, 1u);
  EXPECT_EQ(s.liveSlots, 1u);
  EXPECT_EQ(residentKiBOfBlock(firstBlock), -1);
  pool.deallocate(a.back());
  // The last block keeps its range and a few pages; the rest is given back.
  s = pool.stats();
  EXPECT_EQ(s.blocks, 1u);
  EXPECT_EQ(s.liveSlots, 0u);
  EXPECT_EQ(s.hugeBlocks, 0u);
  EXPECT_LE(residentKiBOfBlock(lastBlock), 16);
  // And starts again from its first slot.
  void* again = pool.allocate(1000);
  EXPECT_EQ(addr(again) % 64, 0u);
  EXPECT_LT(addr(again) - blockOf(again), 128u);
  pool.deallocate(again);
}

// Threads making and freeing objects of a few sizes at once never get one slot twice.
TEST(ObjectPool, ObjectsMadeAndFreedOnSeveralThreads) {
  ObjectPool pool;
  auto work = [&pool](uint32_t id) {
    std::mt19937 rng(id);
    std::vector<std::pair<uint32_t*, size_t>> held;
    for (int i = 0; i < 20000; ++i) {
      if (held.empty() || rng() % 3 != 0) {
        const size_t bytes = 16 + rng() % 4 * 48;
        auto* p = static_cast<uint32_t*>(pool.allocate(bytes));
        for (size_t k = 0; k < bytes / 4; ++k) p[k] = id;
        held.emplace_back(p, bytes);
      } else {
        const size_t at = rng() % held.size();
        auto [p, bytes] = held[at];
        for (size_t k = 0; k < bytes / 4; ++k) ASSERT_EQ(p[k], id);
        pool.deallocate(p);
        held[at] = held.back();
        held.pop_back();
      }
    }
    for (auto [p, bytes] : held) pool.deallocate(p);
  };
  std::vector<std::thread> threads;
  for (uint32_t t = 1; t <= 4; ++t) threads.emplace_back(work, t);
  for (auto& t : threads) t.join();
  EXPECT_EQ(pool.stats().liveSlots, 0u);
}

ObjectPool& testPool() {
  static ObjectPool pool;
  return pool;
}

// A shared object and its count are one slot, which goes back when the last weak reference does.
TEST(ObjectPool, SharedObjectsKeepTheirSlotWhileWeaklySeen) {
  struct Probe {
    explicit Probe(int* d) : dead(d) {}
    ~Probe() { ++*dead; }
    int* dead;
    char payload[200] = {};
  };
  int dead = 0;
  auto a = makePooled<Probe, &testPool>(&dead);
  auto b = makePooled<Probe, &testPool>(&dead);
  EXPECT_EQ(testPool().stats().liveSlots, 2u);
  EXPECT_EQ(blockOf(a.get()), blockOf(b.get()));
  std::weak_ptr<Probe> w = a;
  a.reset();
  EXPECT_EQ(dead, 1);
  EXPECT_TRUE(w.expired());
  EXPECT_EQ(testPool().stats().liveSlots, 2u);
  w.reset();
  EXPECT_EQ(testPool().stats().liveSlots, 1u);
  b.reset();
  EXPECT_EQ(dead, 2);
  EXPECT_EQ(testPool().stats().liveSlots, 0u);
}

// The pictures of a scene lie one after another in the order they were made, whatever else was made
// between them (all but a few, where slots freed by earlier tests in this process are taken first).
TEST(ObjectPool, PicturesLieOneAfterAnotherInTheOrderMade) {
  if (!kObjectsPooled) GTEST_SKIP() << "pictures come from the ordinary heap under AddressSanitizer";
  Engine e{EngineConfig{}};
  auto sheet =
      std::make_shared<const ImageSheet>("disc.png", 32, 32, std::vector<SheetFrame>{{0, 0, 32, 32}}, 32, 32);
  auto layer = e.display().makeGroup(nullptr);
  std::vector<std::shared_ptr<Image>> pics;
  for (int i = 0; i < 2000; ++i) {
    pics.push_back(e.display().makeFrameImage(layer.get(), sheet, 1));
    if (i % 100 == 0) e.display().makeRect(layer.get(), 0, 0, 4, 4);
  }
  size_t next = 0;
  for (size_t i = 1; i < pics.size(); ++i)
    if (addr(pics[i].get()) > addr(pics[i - 1].get()) &&
        addr(pics[i].get()) - addr(pics[i - 1].get()) <= 1024)
      ++next;
  EXPECT_GT(next, pics.size() * 9 / 10);
}

// A frame's buffer keeps what was written as it grows from the heap into huge pages of its own, and as it
// moves; it is handed over whole, never shared.
TEST(PageMemory, LargeBuffersKeepTheirValuesAcrossGrowthAndMoves) {
  PodBuffer<uint32_t> b;
  for (uint32_t i = 0; i < 300000; ++i) b.push_back(i * 7);  // 1.2 MB: past the heap's share
  EXPECT_EQ(addr(b.data()) % pages::kHuge, 0u);
  uint32_t* more = b.room(4);
  more[0] = 1, more[1] = 2;
  b.grow(2);
  EXPECT_EQ(b.size(), 300002u);
  PodBuffer<uint32_t> moved(std::move(b));
  EXPECT_TRUE(b.empty());
  b.push_back(5);  // the emptied one works again
  EXPECT_EQ(b[0], 5u);
  PodBuffer<uint32_t> small;
  small.push_back(9);
  small = std::move(moved);
  for (uint32_t i = 0; i < 300000; i += 997) ASSERT_EQ(small[i], i * 7) << i;
  EXPECT_EQ(small[300001], 2u);
  small.clear();
  EXPECT_TRUE(small.empty());
}

}  // namespace
}  // namespace eng
