// Fuzz target for the property-list reader (language lists and language texts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Xml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Console::setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto list = eng::plist::parse(text)) {
    const eng::Value all = list->toValue();
    for (const auto& [key, value] : list->entries) (void)list->get(key).toString();
    (void)all.size();
  }
  eng::Console::clear();
  return 0;
}
