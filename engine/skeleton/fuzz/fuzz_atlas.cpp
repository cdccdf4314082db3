// Fuzz target for the atlas text reader: any text reads to an atlas whose regions all lie on a page of
// it and are found by their names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/skeleton/Atlas.h"

namespace {
// Quiet, and emptied after each input.
eng::Console& console() {
  static eng::Console c;
  return c;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  console().setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Page names never reach the file system as written.
  const auto atlas =
      eng::Atlas::parse(console(), text, [](const std::string&) { return std::string("/nonexistent/page"); });
  if (!atlas) std::abort();
  for (const auto& r : atlas->regions()) {
    if (r.page >= atlas->pages().size()) std::abort();
    const auto& p = atlas->pageOf(r);
    if (r.width <= 0 || r.height <= 0 || r.x + r.width > p.width || r.y + r.height > p.height) std::abort();
    if (atlas->findRegion(r.name) != &r) std::abort();
  }
  console().clear();
  return 0;
}
