// Memory for many small objects of a few sizes, laid out one after another in creation order.
//
// Slots of one size come from blocks of 2 MiB, each aligned to its size so that a slot finds its block
// from its own address. A block is reserved whole and its pages are given by the kernel only as slots are
// first used, so an almost empty block costs a page or two. Once half of a block is in use, or when a
// size's blocks are all full and it needs another, the block is asked to be backed by one huge page: a
// frame that walks thousands of pictures then needs one address translation for them instead of one per
// 4 KiB, and the memory this commits at most doubles what the objects of that size already hold. A block
// is returned to the kernel when its last object goes; the last block of a size keeps its address range
// but gives its pages back.
//
// Thread-safe: objects may be made and freed on any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace eng {

class ObjectPool {
 public:
  static constexpr size_t kBlockBytes = size_t{2} << 20;
  static constexpr size_t kGranule = 16;        // slot sizes are multiples of this, as are their addresses
  static constexpr size_t kLargestSlot = 1024;  // larger objects are not pooled

  ObjectPool() = default;
  ~ObjectPool();  // returns every block: only for pools whose objects are all gone
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The pool shared by the process's display objects; never destroyed, so objects freed late still
  // find it.
  static ObjectPool& shared();

  // `bytes` at most kLargestSlot. Throws std::bad_alloc when the kernel gives no memory.
  void* allocate(size_t bytes);
  // `p` from this pool's allocate; nullptr is ignored.
  void deallocate(void* p) noexcept;

  struct Stats {
    size_t blocks = 0;      // blocks holding address space
    size_t liveSlots = 0;   // objects in them
    size_t hugeBlocks = 0;  // blocks asked to be one huge page
  };
  Stats stats() const;

 private:
  struct Block;
  struct SizeClass {
    std::vector<Block*> blocks;
    Block* current = nullptr;  // where the last slot was taken
  };
  Block* blockWithRoom(SizeClass& c);
  Block* newBlock(size_t slot, bool huge);
  void release(SizeClass& c, Block* b);

  mutable std::mutex mutex_;
  SizeClass classes_[kLargestSlot / kGranule + 1];
};

// Whether objects made through the shared pool's allocator come from it. Under AddressSanitizer they are
// left to the ordinary heap, where use after free and leaks of them are found.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kObjectsPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kObjectsPooled = false;
#else
inline constexpr bool kObjectsPooled = true;
#endif
#else
inline constexpr bool kObjectsPooled = true;
#endif

// An allocator over a pool (the shared one unless told), for std::allocate_shared: the object and its
// shared count are one slot. Arrays and objects too large for a slot go to the ordinary heap. It holds
// nothing, so a shared object made with it is no larger.
template <class T, ObjectPool& (*Pool)() = &ObjectPool::shared>
struct PoolAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = PoolAllocator<U, Pool>;
  };
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U, Pool>&) noexcept {}  // NOLINT: rebinding is implicit

  static constexpr bool pooled(size_t n) {
    return (kObjectsPooled || Pool != &ObjectPool::shared) && n == 1 &&
           sizeof(T) <= ObjectPool::kLargestSlot && alignof(T) <= ObjectPool::kGranule;
  }
  T* allocate(size_t n) {
    if (pooled(n)) return static_cast<T*>(Pool().allocate(sizeof(T)));
    return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (pooled(n))
      Pool().deallocate(p);
    else
      ::operator delete (p, std::align_val_t{alignof(T)});
  }
  template <class U>
  bool operator==(const PoolAllocator<U, Pool>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const PoolAllocator<U, Pool>&) const noexcept {
    return false;
  }
};

// A shared object whose memory comes from a pool (the shared one unless told), next to the others of its
// size made before it.
template <class T, ObjectPool& (*Pool)() = &ObjectPool::shared, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T, Pool>{}, std::forward<Args>(args)...);
}

}  // namespace eng
