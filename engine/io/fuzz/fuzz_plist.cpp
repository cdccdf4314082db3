// Fuzz target for the property-list reader (language lists and language texts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Xml.h"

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
  if (const auto list = eng::plist::parse(console(), text)) {
    const eng::Value all = list->toValue();
    for (const auto& [key, value] : list->entries) (void)list->get(key).toString();
    (void)all.size();
  }
  console().clear();
  return 0;
}
