// Fuzz target for the web page's document reader (pages fetched into the temporary directory): any bytes
// give paragraphs without a crash, none of them empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/native/WebPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string doc(reinterpret_cast<const char*>(data), size);
  for (const eng::PageParagraph& p : eng::documentParagraphs(doc)) {
    if (p.text.empty() || p.heading < 0 || p.heading > 6) std::abort();
  }
  return 0;
}
