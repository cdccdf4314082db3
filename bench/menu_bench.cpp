// The puzzle menu's busiest frames: a slide turn by a swipe, the strip moving while the new slide's
// animals pop in and the icons float, without the render.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Console.h"
#include "engine/io/KeyValueStore.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/Slider.h"
#include "game/Game.h"
#include "game/Scenes/scene-menu.h"
#include "game/config.h"
#include "game/main.h"
#include "game/plugin/library.h"

namespace {

class PlainScene : public eng::Scene {};

struct Menu : bench::BenchGame {
  game::SceneMenu* menu = nullptr;
  int direction = -1;

  Menu() : bench::BenchGame(605, 340) {
    engine->scenes().registerScene("Scenes.scene-landing", [] { return std::make_unique<PlainScene>(); });
    auto globals = game::registerMenuScenes(*g);
    game::config(*g);
    game::main(*g);
    engine->random().seed(20270101);
    globals->_G_SLIDE_INDEX = 1;
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    engine->scenes().gotoScene("Scenes.scene-menu", o);
    engine->advance(2500);
    menu = dynamic_cast<game::SceneMenu*>(engine->scenes().scene("Scenes.scene-menu"));
  }
  bool ready() const { return menu && menu->pager() && menu->slides().size() == 9; }

  // Every slide pops in again on its next show, as on a fresh visit.
  void forgetShown() {
    for (const auto& s : menu->slides()) s->hasShown = false;
  }
  // A swipe over the middle of the screen, turning to the next slide (back at the last one).
  void swipe() {
    const int at = menu->pager()->currentIndex();
    if (at == 9) direction = 1;
    if (at == 1) direction = -1;
    const float W = engine->screen().contentWidth(), y = engine->screen().contentHeight() * 0.55f;
    const float dx = 100.f * static_cast<float>(direction);
    engine->touch(eng::TouchPhase::Began, W / 2 - dx / 2, y);
    engine->touch(eng::TouchPhase::Moved, W / 2, y);
    engine->touch(eng::TouchPhase::Ended, W / 2 + dx / 2, y);
  }
};

// One frame of a slide turn: the swipe's end (the jump and the pop-in's start) or a frame of the 1.7 s
// that follow, while the strip moves and the animals grow. A new turn every 1.7 s.
void BM_MenuSlideTurnFrame(benchmark::State& state) {
  Menu m;
  if (!m.ready()) {
    state.SkipWithError("the menu did not come up (resources?)");
    return;
  }
  constexpr int kTurnFrames = 102;
  int frame = 0, turns = 0;
  double worst = 0;
  for (auto _ : state) {
    const double t0 = (bench::threadCpuMs() * 1000);
    if (frame % kTurnFrames == 0) {
      const int before = m.menu->pager()->currentIndex();
      m.swipe();
      turns += m.menu->pager()->currentIndex() != before;
    }
    m.engine->advance(m.engine->frameMs());
    worst = std::max(worst, (bench::threadCpuMs() * 1000) - t0);
    if (++frame % kTurnFrames == 0) {
      state.PauseTiming();
      m.forgetShown();
      state.ResumeTiming();
    }
  }
  if (frame >= kTurnFrames && turns == 0) state.SkipWithError("the swipes turned no page");
  state.counters["worstFrameUs"] = worst;
  state.counters["turns"] = turns;
}
BENCHMARK(BM_MenuSlideTurnFrame)->Unit(benchmark::kMicrosecond);

// The frame of the swipe's end alone: the jump, the dots, and every animal of the new slide set going.
void BM_MenuSwipeEndFrame(benchmark::State& state) {
  Menu m;
  if (!m.ready()) {
    state.SkipWithError("the menu did not come up (resources?)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    m.forgetShown();
    m.engine->advance(600);
    state.ResumeTiming();
    m.swipe();
    m.engine->advance(m.engine->frameMs());
  }
}
BENCHMARK(BM_MenuSwipeEndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
