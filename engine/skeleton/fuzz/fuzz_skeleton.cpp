// Fuzz target for the skeleton JSON reader, and for playing what it reads: any text either is refused or
// gives data that a skeleton can be built from, posed and played through every animation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/skeleton/AnimationState.h"

namespace {
// Quiet, and emptied after each input.
eng::Console& console() {
  static eng::Console c;
  return c;
}

const eng::Atlas& atlas() {
  static const auto a =
      eng::Atlas::parse(console(), "page 64 64 p.png\nregion 0 0 32 32 body\nregion 32 0 16 16 arm\n",
                        [](const std::string&) { return std::string("/nonexistent/p.png"); });
  return *a;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  console().setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto skeleton = eng::SkeletonData::parse(console(), text, atlas(), 0.5f);
  if (skeleton) {
    for (const auto& b : skeleton->bones())
      if (b.parent >= static_cast<int>(skeleton->bones().size())) std::abort();
    eng::Skeleton sk(skeleton);
    eng::AnimationState state(skeleton, console());
    int track = 0;
    for (const auto& name : skeleton->animationNames()) {
      state.setAnimation(track % 3, name, track % 2 == 0);
      ++track;
    }
    for (const double step : {0.0, 0.02, 0.5, 3.0}) {
      state.update(step);
      state.apply(sk);
      sk.updateWorldTransform();
    }
  }
  console().clear();
  return 0;
}
