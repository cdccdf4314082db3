#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/PageMemory.h"

namespace eng {

namespace {

constexpr size_t kPage = 4096;
static_assert(ObjectPool::kBlockBytes == pages::kHuge, "a block is one huge page");
// What the last block of a size may keep of its pages once it is empty: a size whose one object comes
// and goes makes no system call each time.
constexpr size_t kKeptWhenEmpty = 16 * 1024;

}  // namespace

struct ObjectPool::Block {
  size_t slot = 0;
  size_t live = 0;
  char* first = nullptr;  // the first slot
  char* bump = nullptr;   // the first slot never used
  char* end = nullptr;    // past the last whole slot
  void* free = nullptr;   // freed slots, each holding the next
  bool huge = false;

  bool hasRoom() const { return free != nullptr || bump + slot <= end; }
  char* base() { return reinterpret_cast<char*>(this); }
};

ObjectPool& ObjectPool::shared() {
  static ObjectPool* pool = new ObjectPool;
  return *pool;
}

ObjectPool::~ObjectPool() {
  for (SizeClass& c : classes_)
    for (Block* b : c.blocks) pages::release(b, kBlockBytes);
}

ObjectPool::Block* ObjectPool::newBlock(size_t slot, bool huge) {
  char* p = pages::reserve(kBlockBytes, huge);
  if (!p) throw std::bad_alloc();
  auto* b = new (p) Block;
  b->slot = slot;
  b->huge = huge;
  // Slots start on a cache line, so an object of whole lines spans no more lines than it must.
  b->first = p + ((sizeof(Block) + 63) & ~size_t{63});
  b->bump = b->first;
  b->end = b->first + (p + kBlockBytes - b->first) / slot * slot;
  return b;
}

ObjectPool::Block* ObjectPool::blockWithRoom(SizeClass& c) {
  if (c.current && c.current->hasRoom()) return c.current;
  for (Block* b : c.blocks)
    if (b->hasRoom()) return b;
  return nullptr;
}

void* ObjectPool::allocate(size_t bytes) {
  const size_t slot = std::max(kGranule, (bytes + kGranule - 1) / kGranule * kGranule);
  if (slot > kLargestSlot) throw std::bad_alloc();
  std::lock_guard<std::mutex> lock(mutex_);
  SizeClass& c = classes_[slot / kGranule];
  Block* b = blockWithRoom(c);
  if (!b) {
    c.blocks.reserve(c.blocks.size() + 1);
    // A size whose blocks are all full already holds a block's worth: the next is one huge page from
    // its first slot.
    b = newBlock(slot, !c.blocks.empty());
    c.blocks.push_back(b);
  }
  c.current = b;
  void* p;
  if (b->free) {
    p = b->free;
    b->free = *static_cast<void**>(p);
  } else {
    p = b->bump;
    b->bump += slot;
    if (!b->huge && static_cast<size_t>(b->bump - b->base()) >= kBlockBytes / 2) {
      // Half used: one huge page for the whole block now, or when the kernel next gets to it.
      b->huge = true;
      pages::useHuge(b->base(), kBlockBytes, true);
    }
  }
  ++b->live;
  return p;
}

void ObjectPool::deallocate(void* p) noexcept {
  if (!p) return;
  auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kBlockBytes} - 1));
  std::lock_guard<std::mutex> lock(mutex_);
  *static_cast<void**>(p) = b->free;
  b->free = p;
  if (--b->live == 0) release(classes_[b->slot / kGranule], b);
}

void ObjectPool::release(SizeClass& c, Block* b) {
  if (c.blocks.size() > 1) {
    c.blocks.erase(std::find(c.blocks.begin(), c.blocks.end(), b));
    if (c.current == b) c.current = nullptr;
    b->~Block();
    pages::release(b, kBlockBytes);
    return;
  }
  // The last block of its size starts again from its first slot, its used pages beyond a few given back.
  char* keptEnd = b->base() + kKeptWhenEmpty;
  if (b->bump > keptEnd || b->huge) {
    pages::discard(keptEnd, static_cast<size_t>(b->base() + kBlockBytes - keptEnd));
    if (b->huge) pages::useHuge(b->base(), kBlockBytes, false);
    b->huge = false;
  }
  static_assert(kKeptWhenEmpty % kPage == 0);
  b->bump = b->first;
  b->free = nullptr;
}

ObjectPool::Stats ObjectPool::stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stats s;
  for (const SizeClass& c : classes_)
    for (const Block* b : c.blocks) {
      ++s.blocks;
      s.liveSlots += b->live;
      s.hugeBlocks += b->huge ? 1 : 0;
    }
  return s;
}

}  // namespace eng
