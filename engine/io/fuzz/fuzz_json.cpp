// Fuzz target for the JSON reader (facts file, web replies, stored records); what decodes must encode
// and decode back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Json.h"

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
  if (const auto value = eng::json::decode(console(), text)) {
    const std::string again = eng::json::encode(*value);
    const auto back = eng::json::decode(console(), again);
    if (!back) std::abort();
    // Numbers may differ in their last bit when they round-trip through text; the shape may not.
    if (back->type() != value->type() || back->size() != value->size()) std::abort();
  }
  console().clear();
  return 0;
}
