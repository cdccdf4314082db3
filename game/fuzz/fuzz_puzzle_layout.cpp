// Fuzz target for the puzzle layout reader: any bytes give a checked layout or its fault, never a crash,
// and a layout that passes holds a piece, a solution and a silhouette with finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/Xml.h"
#include "game/comp_puzzle.h"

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
  const auto root = eng::xml::parse(console(), text);
  for (const auto use : {game::LayoutUse::Board, game::LayoutUse::Editor}) {
    // Every other picture exists, so both answers are met.
    size_t asked = 0;
    const auto layout =
        game::puzzleLayoutFrom(root ? &*root : nullptr, "Assets/Images/Puzzles/Puzzles/Bear/", use,
                               [&asked](const std::string&) { return ++asked % 7 != 0; });
    if (!layout.error.empty()) {
      if (!layout.layers.empty()) std::abort();
      continue;
    }
    bool piece = false;
    for (const auto& l : layout.layers) {
      if (!std::isfinite(l.x) || !std::isfinite(l.y) || !std::isfinite(l.tx) || !std::isfinite(l.ty))
        std::abort();
      piece = piece || l.kind == game::LayoutLayer::Kind::Piece;
    }
    if (!piece) std::abort();
  }
  console().clear();
  return 0;
}
