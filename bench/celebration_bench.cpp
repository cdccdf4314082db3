// Cost of one frame of the puzzle celebration at its busiest: both ray fans turning, the smiley and its
// glow growing, 40 balloons falling under physics and a burst of 40 particles in flight, with the null
// renderer (goal: under 1 ms of CPU a frame on top of rendering).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_baloon_emitter.h"
#include "game/common/comp_fx.h"
#include "game/common/comp_lib_emitter.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"

namespace {

class PlainScene : public eng::Scene {};

struct Celebration : bench::BenchGame {
  std::shared_ptr<eng::Group> view;
  game::ParticleEmitterPtr sparks;

  Celebration() {
    game::config(*g);
    game::main(*g);
    engine->scenes().registerScene("bench", [] { return std::make_unique<PlainScene>(); });
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    engine->scenes().gotoScene("bench", o);
    engine->advance(20);
    view = engine->scenes().scene("bench")->view();
    sparks = game::emitterLib::createEmitter(*g, 75, 2, 2000, 1, 0.3f, {"common/Images/fx/star.png"}, 20, 20,
                                             "", eng::BlendMode::Add, true);
  }

  // Rays, smiley and glow at work while all 40 balloons are on their way and a burst is in flight.
  void start() {
    game::comp_fx::clean(*g);
    while (view->childCount() > 0) view->childAt(0)->removeSelf();
    game::comp_fx::show_smily(*g, view);
    game::comp_fx::play_baloons(*g, view);
    engine->advance(450);
    for (int i = 0; i < 40; ++i) sparks->emit(view, 240, 160);
  }
  size_t balloons() const {
    return g->findSharedState<eng::Physics>() ? g->findState<eng::Physics>()->bodyCount() : 0;
  }
};

void BM_CelebrationFrameAtItsBusiest(benchmark::State& state) {
  Celebration c;
  c.start();
  size_t minBalloons = c.balloons(), minChildren = c.view->childCount();
  int frames = 0;
  for (auto _ : state) {
    c.engine->advance(c.engine->frameMs());
    if (++frames % 30 == 0) {  // half a second later: start the busiest moment again
      state.PauseTiming();
      minBalloons = std::min(minBalloons, c.balloons());
      minChildren = std::min(minChildren, c.view->childCount());
      c.start();
      state.ResumeTiming();
    }
  }
  state.counters["balloons"] = static_cast<double>(minBalloons);
  state.counters["viewObjects"] = static_cast<double>(minChildren);
}
BENCHMARK(BM_CelebrationFrameAtItsBusiest)->Unit(benchmark::kMicrosecond);

}  // namespace
