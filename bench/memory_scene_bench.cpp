// The memory scene's frames around the end of its last level: the twelve boxes, the stars of the last
// match, the cheer, the 20 balloons falling under physics over the blocked screen with two more star bursts
// in flight among them, and the Next button, with the null renderer. Reports the worst frame's CPU time
// (goal: under 1 ms on top of rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/config.h"
#include "game/main.h"

namespace {

struct LastLevel : bench::BenchGame {
  LastLevel() {
    game::registerScenes(*g);
    game::config(*g);
    game::main(*g);
    engine->advance(100);
  }
  game::SceneMemory* scene() {
    return dynamic_cast<game::SceneMemory*>(engine->scenes().scene(game::SceneMemory::kName));
  }
  void tap(const eng::DisplayObject& o) {
    const auto b = o.contentBounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    engine->touch(eng::TouchPhase::Began, x, y);
    engine->touch(eng::TouchPhase::Ended, x, y);
  }
  // Opens level 5 and matches every pair but one; false when the resources cannot deal it.
  bool openAndPlayAllButOne() {
    eng::SceneOptions o;
    o.timeMs = 0;
    o.params = eng::Value::object({{"level", 5}});
    engine->scenes().gotoScene(game::SceneMemory::kName, o);
    engine->advance(20);
    if (!scene() || scene()->board()->dealt().size() != 12) return false;
    for (int p = 0; p < 5; ++p) matchAPair();
    return scene()->board()->matched() == 10;
  }
  // Waits `thenMs` after it: the trade that follows a match ends 2500 ms after it.
  void matchAPair(double thenMs = 2600) {
    std::map<std::string, std::vector<std::shared_ptr<game::MemoryBox>>> open;
    for (const auto& b : scene()->board()->dealt())
      if (b->touch) open[b->data].push_back(b);
    if (open.empty()) return;
    const auto& pair = open.begin()->second;
    tap(*pair[0]->bottom);
    engine->advance(engine->frameMs());
    tap(*pair[1]->bottom);
    engine->advance(thenMs);
  }
};

// Each iteration: a fresh level played to its last pair; then every frame from the last match until the
// Next button has grown, each timed alone in CPU time. Two more star bursts go off as the balloons drop.
void BM_MemorySceneWorstCelebrationFrame(benchmark::State& state) {
  bench::FrameTimes times;
  size_t balloons = 0;
  bench::EachIteration<LastLevel> levels;
  for (auto _ : state) {
    state.PauseTiming();
    LastLevel& l = levels.fresh();
    if (!l.openAndPlayAllButOne()) {
      state.SkipWithError("the memory game cannot be dealt with these resources");
      return;
    }
    state.ResumeTiming();
    l.matchAPair(0);
    const double start = l.engine->nowMs();
    bool burst = false;
    while (l.engine->nowMs() - start < 10500) {
      if (!burst && l.scene()->balloons()) {
        for (const float x : {150.f, 330.f})
          l.scene()->board()->insert(game::CartoonFX::emitSmallStarsFromPoint(*l.g, x, 150));
        burst = true;
      }
      times.frame(*l.engine);
      if (l.scene()->balloons()) balloons = std::max(balloons, l.scene()->balloons()->childCount());
    }
  }
  state.counters["worst_frame_ms"] = times.worstMs;
  state.counters["mean_frame_ms"] = times.meanMs();
  state.counters["balloons"] = static_cast<double>(balloons);
}
BENCHMARK(BM_MemorySceneWorstCelebrationFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
