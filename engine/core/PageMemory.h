// Memory straight from the kernel in ranges aligned to a huge page (2 MiB), for what is large and read
// whole often: the kernel gives a page only when it is first used, and a range asked for huge pages is
// backed by as few of them as it spans, which a frame then reaches with a few address translations.
#pragma once

#include <cstddef>

namespace eng::pages {

inline constexpr size_t kHuge = size_t{2} << 20;

// `bytes` a multiple of kHuge. Null when the kernel gives no address space. Without `huge`, the range has
// small pages whatever the system's default.
char* reserve(size_t bytes, bool huge);
void release(void* p, size_t bytes) noexcept;
// Asks for huge pages for a range that has been filled with small ones (now where the kernel can,
// otherwise when it next gets to it), or gives it small pages again.
void useHuge(void* p, size_t bytes, bool huge) noexcept;
// Gives the pages of a part of a range back; it reads as zeros when next used.
void discard(void* p, size_t bytes) noexcept;

}  // namespace eng::pages
