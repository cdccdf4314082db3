// Fuzz target for the XML reader: any bytes give an element tree or nothing, never a crash.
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

size_t countElements(const eng::XmlElement& e) {
  size_t n = 1;
  for (const auto& child : e.children) n += countElements(child);
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  console().setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto root = eng::xml::parse(console(), text)) {
    volatile size_t n = countElements(*root);
    (void)n;
    (void)root->attribute("name");
  }
  console().clear();
  return 0;
}
