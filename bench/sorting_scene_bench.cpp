// The sorting scene's frames through a whole set, with the null renderer: each tile dragged onto its
// habitat, the drop itself (the drop test, the tile shrinking, the panel's flash and the new icon), the
// tile's card stars, the icon's memory stars and the next tile growing, and after the twelfth drop the
// smiley. Reports the worst frame's CPU time (goal: under 1 ms on top of rendering).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchGame.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "game/config.h"
#include "game/main.h"

namespace {

struct SortingGame : bench::BenchGame {
  SortingGame() {
    game::registerScenes(*g);
    game::config(*g);
    game::main(*g);
    engine->advance(100);
    game::openSceneByName(*g, game::SceneSorting::kName);
    engine->advance(20);
  }
  game::SceneSorting* scene() {
    return dynamic_cast<game::SceneSorting*>(engine->scenes().scene(game::SceneSorting::kName));
  }
  // Frames until the tile can be taken; false when none comes.
  bool untilTile() {
    for (int i = 0; i < 600; ++i) {
      const auto* s = scene();
      if (s && s->set() && s->set()->tile() && s->set()->tile()->isArmed()) return true;
      engine->advance(engine->frameMs());
    }
    return false;
  }
};

// Each iteration: a fresh scene and one whole set sorted. Every frame from the first drop to the smiley's
// full size is timed alone; the frame a drop lands in counts the drag's last move and the release with it.
void BM_SortingSceneWorstDropFrame(benchmark::State& state) {
  bench::FrameTimes times;
  double worstDropMs = 0;
  bench::EachIteration<SortingGame> games;
  for (auto _ : state) {
    state.PauseTiming();
    SortingGame& s = games.fresh();
    state.ResumeTiming();
    auto& e = *s.engine;
    // Sets follow one another for as long as the child plays: this one ends at its smiley.
    const game::Sorting* first = s.scene()->set().get();
    bool smiley = false;
    // A drop that misses sends the tile home to be dragged again: a few misses at most, never for ever.
    for (int drops = 0; drops < 40 && s.untilTile() && s.scene()->set().get() == first; ++drops) {
      const auto& set = s.scene()->set();
      const auto& tile = set->tile();
      const auto& habitat = set->left()->name == tile->name ? set->left() : set->right();
      const auto from = tile->contentBounds(), to = habitat->picture->contentBounds();
      const float x0 = (from.xMin + from.xMax) / 2, y0 = (from.yMin + from.yMax) / 2;
      const float x1 = (to.xMin + to.xMax) / 2, y1 = (to.yMin + to.yMax) / 2;
      e.touch(eng::TouchPhase::Began, x0, y0);
      for (int i = 1; i < 4; ++i) {
        times.frame(e);
        e.touch(eng::TouchPhase::Moved, x0 + (x1 - x0) * float(i) / 4, y0 + (y1 - y0) * float(i) / 4);
      }
      const double t0 = bench::threadCpuMs();
      e.touch(eng::TouchPhase::Moved, x1, y1);
      e.touch(eng::TouchPhase::Ended, x1, y1);
      e.advance(e.frameMs());
      const double dropMs = bench::threadCpuMs() - t0;
      worstDropMs = std::max(worstDropMs, dropMs);
      times.worstMs = std::max(times.worstMs, dropMs);
      times.totalMs += dropMs;
      ++times.frames;
      // The card stars at 400 ms, the icon's stars at 500 ms, the flash to 1000 ms, the next tile at 2000.
      const bool last = set->index() > set->items().size();
      const double until = e.nowMs() + (last ? 3000 : 2100);
      while (e.nowMs() < until) times.frame(e);
      if (last) {
        smiley = s.scene()->smiley() != nullptr;
        break;
      }
    }
    if (!smiley) {
      state.SkipWithError("the set did not end with its smiley");
      return;
    }
  }
  state.counters["worst_frame_ms"] = times.worstMs;
  state.counters["worst_drop_frame_ms"] = worstDropMs;
  state.counters["mean_frame_ms"] = times.meanMs();
}
BENCHMARK(BM_SortingSceneWorstDropFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
