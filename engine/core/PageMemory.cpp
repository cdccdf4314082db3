#include "engine/core/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1: back a range with huge pages now
#endif

namespace eng::pages {

char* reserve(size_t bytes, bool huge) {
  // A huge page more than asked, then the ends cut off, leaves a range aligned to one.
  void* raw = mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHuge - 1) & ~(uintptr_t{kHuge} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t tail = aligned + bytes, end = start + bytes + kHuge;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
  auto* p = reinterpret_cast<char*>(aligned);
  madvise(p, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
  return p;
}

void release(void* p, size_t bytes) noexcept {
  if (p) munmap(p, bytes);
}

void useHuge(void* p, size_t bytes, bool huge) noexcept {
  madvise(p, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
  if (huge) madvise(p, bytes, MADV_COLLAPSE);
}

void discard(void* p, size_t bytes) noexcept {
  madvise(p, bytes, MADV_DONTNEED);
}

}  // namespace eng::pages
