// Fuzz target for the menu table reader: any JSON gives nine slides of plain names with finite, positive
// places, or nothing, in every aspect band; never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "game/Scenes/scene-menu.h"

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
  if (const auto doc = eng::json::decode(console(), text, "menu table")) {
    for (const double r : {1.33, 1.5, 1.78, 2.0}) {
      const auto slides = game::menuSlidesFrom(console(), *doc, game::menuBand(r));
      if (!slides.empty() && slides.size() != static_cast<size_t>(game::SceneMenu::kSlides)) std::abort();
      for (const auto& slide : slides)
        for (const auto& p : slide) {
          if (p.name.empty() || p.name.find('/') != std::string::npos ||
              p.name.find('.') != std::string::npos)
            std::abort();
          if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(p.w > 0) || !(p.h > 0)) std::abort();
        }
    }
  }
  console().clear();
  return 0;
}
