// The jigsaw board under a finger: one drag move on a 12-piece board (the clamp to the screen and the
// snap test), the same with the hit test of the point, and a whole grab, move and release.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io_TempDir.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_easingx.h"
#include "game/comp_puzzle.h"
#include "support/Doubles.h"

namespace {

namespace fs = std::filesystem;

// A resource tree with one 12-piece layout: a 4 x 3 picture of 60-unit pieces, scattered around it.
std::string boardTree() {
  // Removed when the benchmarks end.
  static const testing_io::TempDir tree("puzzlebench-");
  // The tree is written on the first call only; the two calls each BoardBench makes get the same
  // folder.
  static const std::string dir = [] {
    const std::string t = tree.path;
    const fs::path folder = fs::path(t) / "Assets/Images/Puzzles/Puzzles/Owl";
    fs::create_directories(folder);
    eng::Console console;
    console.setQuiet(true);
    auto picture = [&](const std::string& name, int w, int h) {
      std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
      eng::writePng(console, (folder / (name + ".png")).string(), px, w, h);
    };
    // The stream closes as the lambda returns, so the layout is on disk before an engine is given
    // the folder.
    std::ofstream xml(folder / "Owl.xml");
    xml << "<layout><layer name='Owl-shadow' x='240' y='120' shadow='1'/><layer name='Owl' x='240' y='120' "
           "solution='1'/>";
    picture("Owl-shadow", 240, 180);
    picture("Owl", 240, 180);
    for (int i = 0; i < 12; ++i) {
      const std::string name = "Owl-p" + std::to_string(i + 1);
      picture(name, 60, 60);
      const int tx = 240 + (i % 4) * 120, ty = 120 + (i / 4) * 120;
      // Homes lie in two columns of three on each side, at x 10 and 140 or 700 and 830. Piece 5
      // has home (140, 410) and target (360, 240).
      const int hx = i < 6 ? 10 + (i % 2) * 130 : 700 + (i % 2) * 130, hy = 10 + (i % 6 / 2) * 200;
      xml << "<layer name='" << name << "' x='" << hx << "' y='" << hy << "' tx='" << tx << "' ty='" << ty
          << "'/>";
    }
    xml << "</layout>";
    return t;
  }();
  return dir;
}

struct BoardBench {
  BoardBench() {
    eng::EngineConfig c;
    c.resourceDir = boardTree();
    c.tempDir = boardTree();
    engine = std::make_unique<eng::Engine>(c);
    eng::Console& console = engine->console();
    console.setQuiet(true);
    g = std::make_unique<game::Game>(*engine, game::test::makeDoublesPlatform(*engine));
    // Neither game::config nor game::main runs here, so these fields are filled by hand. "Owl" has
    // to match the folder and file names boardTree writes.
    g->tweens = std::make_unique<game::Tweens>(*engine);
    g->ganimals = {"Owl"};
    g->has_ads = true;
    board = game::comp_puzzle::construct(*g, "jungle", "Owl", nullptr);
    board->getBounds();
    board->setScale(0.7f);
    board->x = 20;
    board->y = 10;
    // Time for the opening scatter to end, since the grab point below is read once and must stay
    // true.
    engine->advance(1800);
    piece = board->pieces().back();
    // Content coordinates are what touch() takes, so the board's scale and offset are already in
    // grabX and grabY.
    piece->localToContent(30, 30, grabX, grabY);
  }
  ~BoardBench() {
    board.reset();
    g.reset();
    engine.reset();
  }

  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<game::Game> g;
  std::shared_ptr<game::PuzzleBoard> board;
  std::shared_ptr<game::PuzzleLayer> piece;
  float grabX = 0, grabY = 0;
};

// The finger wanders around the grabbed piece's home, never near its target.
float wander(int64_t i) {
  // Runs from 0 to 10.5 content units and starts over: i = 7 gives 10.5, i = 8 gives 0.
  return static_cast<float>(i % 8) * 1.5f;
}

// The grab and the release stay outside the loop, so only the Moved touches are timed.
void BM_DragMove(benchmark::State& state) {
  BoardBench b;
  b.engine->touch(eng::TouchPhase::Began, b.grabX, b.grabY);
  if (!b.piece->hasBegan) state.SkipWithError("the grab missed the piece");
  int64_t i = 0;
  for (auto _ : state) {
    b.engine->touch(eng::TouchPhase::Moved, b.grabX + wander(i), b.grabY - wander(i));
    ++i;
  }
  // The board is scaled by 0.7, so 7 content units of finger are 7 / 0.7 = 10 board units of
  // piece. The offset counts from the grab, so the check does not depend on where the loop
  // stopped.
  b.engine->touch(eng::TouchPhase::Moved, b.grabX + 7, b.grabY);
  if (std::fabs(b.piece->x - b.piece->start_x - 10) > 1e-3f)
    state.SkipWithError("the piece does not follow the finger");
  b.engine->touch(eng::TouchPhase::Ended, b.grabX, b.grabY);
}
BENCHMARK(BM_DragMove);

void BM_DragMoveWithHitTest(benchmark::State& state) {
  BoardBench b;
  b.engine->touch(eng::TouchPhase::Began, b.grabX, b.grabY);
  if (!b.piece->hasBegan) state.SkipWithError("the grab missed the piece");
  int64_t i = 0;
  for (auto _ : state) {
    const float x = b.grabX + wander(i), y = b.grabY - wander(i);
    auto hits = b.engine->stage().hitTest(x, y);
    // Keeps the compiler from dropping a query whose result is not used.
    benchmark::DoNotOptimize(hits.data());
    b.engine->touch(eng::TouchPhase::Moved, x, y);
    ++i;
  }
  b.engine->touch(eng::TouchPhase::Moved, b.grabX + 7, b.grabY);
  if (std::fabs(b.piece->x - b.piece->start_x - 10) > 1e-3f)
    state.SkipWithError("the piece does not follow the finger");
  b.engine->touch(eng::TouchPhase::Ended, b.grabX, b.grabY);
}
BENCHMARK(BM_DragMoveWithHitTest);

void BM_GrabMoveRelease(benchmark::State& state) {
  BoardBench b;
  int64_t i = 0;
  for (auto _ : state) {
    b.engine->touch(eng::TouchPhase::Began, b.grabX, b.grabY);
    // Released within ten units of home, so the piece is set back there and the next grab finds it.
    const float d = wander(i) * 0.4f;
    // The largest d is 10.5 * 0.4 = 4.2, or 6 board units on each axis and about 8.5 along the
    // diagonal, under the ten that still count as home.
    b.engine->touch(eng::TouchPhase::Moved, b.grabX + d, b.grabY - d);
    b.engine->touch(eng::TouchPhase::Ended, b.grabX + d, b.grabY - d);
    ++i;
  }
  // Compared without a tolerance: the drop has to restore start_x itself, not a position worked
  // out from the finger.
  if (b.piece->hasBegan || b.piece->x != b.piece->start_x)
    state.SkipWithError("the piece was not dropped home");
}
BENCHMARK(BM_GrabMoveRelease);

}  // namespace
