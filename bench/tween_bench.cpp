// Cost of one frame of the kit's tweens with a thousand of them running (goal: under 0.1 ms a frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/common/comp_easingx.h"

namespace {

constexpr int kTweens = 1000;

// Objects two levels down, as pieces on a board in a scene view are.
struct Board {
  eng::Engine engine{eng::EngineConfig{}};
  game::Tweens tweens{engine};
  std::shared_ptr<eng::Group> view = engine.display().makeGroup();
  std::shared_ptr<eng::Group> board = engine.display().makeGroup(view.get());

  Board() {
    const char* curves[] = {"outQuad", "outElastic", "outBounce", "outBack", "linear"};
    for (int i = 0; i < kTweens; ++i) {
      auto piece = engine.display().makeRect(board.get(), 0, 0, 20, 20);
      game::TweenParams p;
      p.x = 100 + i % 300;
      p.y = 50 + i % 200;
      p.rotation = 90;
      p.time = 1e9;  // keeps every tween running for the whole measurement
      p.transition = curves[i % 5];
      tweens.to(piece, p);
    }
  }
};

void BM_TweenStep1000(benchmark::State& state) {
  Board b;
  double now = 0;
  for (auto _ : state) {
    now += 1000.0 / 60;
    b.tweens.step(now);
  }
  state.counters["tweens"] = static_cast<double>(b.tweens.activeCount());
}
BENCHMARK(BM_TweenStep1000)->Unit(benchmark::kMicrosecond);

// The same through a whole engine frame (timers, transitions, listeners, null render).
void BM_EngineFrameWith1000Tweens(benchmark::State& state) {
  Board b;
  for (auto _ : state) b.engine.advance(b.engine.frameMs());
  state.counters["tweens"] = static_cast<double>(b.tweens.activeCount());
}
BENCHMARK(BM_EngineFrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
