// Fuzz target for the facts' fields: any JSON gives an animal's text, image and video lists (or the
// faults that left them empty), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "game/comp_facts.h"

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
  const auto doc = eng::json::decode(console(), text, "facts");
  for (const char* animal : {"Bear", "Yak", ""}) {
    const auto lists = game::comp_facts::factsFrom(doc ? &*doc : nullptr, animal);
    volatile size_t n = lists.text.size() + lists.image.size() + lists.video.size() + lists.faults.size();
    (void)n;
  }
  console().clear();
  return 0;
}
