// The puzzle scene's frames during the celebration of a solved puzzle: the scene, its board, the smiley
// with rays and the 40 balloons, with the null renderer. Reports the worst frame's CPU time (goal: under
// 2 ms on top of rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"

namespace {

struct SolvedPuzzle : bench::BenchGame {
  SolvedPuzzle() {
    game::config(*g);
    game::main(*g);
    game::registerScenes(*g);
    game::registerPuzzleScenes(*g);
  }

  // Opens the bear's puzzle and drags every piece home; false when the resources lack it.
  bool openAndSolve() {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    o.params = eng::Value::object({{"selected_object", "Bear"}});
    engine->scenes().gotoScene("Scenes.scene-puzzle", o);
    auto* s = dynamic_cast<game::ScenePuzzle*>(engine->scenes().scene("Scenes.scene-puzzle"));
    if (!s || s->board()->pieces().empty()) return false;
    engine->advance(1800);
    return solvePuzzle(*s);
  }
};

// Each iteration: a fresh solved puzzle, then every frame from the solution's fade to the end of the
// balloons timed on its own in CPU time; the counter is the slowest of them all.
void BM_PuzzleSceneWorstCelebrationFrame(benchmark::State& state) {
  bench::FrameTimes times;
  bench::EachIteration<SolvedPuzzle> puzzles;
  for (auto _ : state) {
    state.PauseTiming();
    SolvedPuzzle& p = puzzles.fresh();
    if (!p.openAndSolve()) {
      state.SkipWithError("the bear's puzzle cannot be solved with these resources");
      return;
    }
    state.ResumeTiming();
    const int n = static_cast<int>(8800 / p.engine->frameMs());
    for (int i = 0; i < n; ++i) times.frame(*p.engine);
  }
  state.counters["worst_frame_ms"] = times.worstMs;
  state.counters["mean_frame_ms"] = times.meanMs();
}
BENCHMARK(BM_PuzzleSceneWorstCelebrationFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
