// The washing game's busiest frame: the hose held and moving with its spray flying, over foam being
// rinsed into falling blobs and dripping drops, without the render.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/Games/Cleaning/Cleaning.h"
#include "game/Classes/Games/Cleaning/Rain.h"
#include "game/Game.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-washing.h"
#include "game/config.h"
#include "game/main.h"

namespace {

using game::cleaning::Cleaning;
using game::cleaning::Dirt;

struct Washing : bench::BenchGame {
  game::SceneWashing* scene = nullptr;
  std::shared_ptr<eng::Rect> everywhere;
  float fx = 0, fy = 0;
  int step = 0;

  Washing() : bench::BenchGame(960, 640) {
    game::config(*g);
    game::main(*g);
    game::registerScenes(*g);
    engine->random().seed(20270217);
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.params = eng::Value::object({{"animal", "Zebra"}});
    engine->scenes().gotoScene(game::SceneWashing::kName, o);
    engine->advance(800);
    scene = dynamic_cast<game::SceneWashing*>(engine->scenes().scene(game::SceneWashing::kName));
    if (!scene) return;
    everywhere = engine->display().makeRect(scene->view().get(), 0, 0, 4000, 4000);
    everywhere->isVisible = false;
    // The blower and the sponge done at once: their items taken under a sensor over the whole screen.
    for (const Dirt kind : {Dirt::Leaves, Dirt::Stains}) {
      if (!grab()) return;
      auto& pony = *game().pony();
      while (pony.remaining(kind) > 0) pony.check(kind, everywhere.get());
      pony.check(kind, everywhere.get());
      engine->touch(eng::TouchPhase::Ended, fx, fy);
      engine->advance(3600);
    }
    // The hose taken and brought over the foam.
    if (!grab()) return;
    const auto b = game().pony()->contentBounds();
    moveBy((b.xMin + b.xMax) / 2 + 200 - fx, (b.yMin + b.yMax) / 2 - 80 - fy);
  }
  Cleaning& game() { return *scene->game(); }
  bool ready() { return scene && scene->game() && dynamic_cast<game::cleaning::Rain*>(game().tool().get()); }

  bool grab() {
    auto tool = game().tool();
    if (!tool) return false;
    const auto b = tool->pieces()[0].image->contentBounds();
    fx = (b.xMin + b.xMax) / 2;
    fy = (b.yMin + b.yMax) / 2;
    engine->touch(eng::TouchPhase::Began, fx, fy);
    return tool->isDragging();
  }
  void moveBy(float dx, float dy) {
    fx += dx;
    fy += dy;
    engine->touch(eng::TouchPhase::Moved, fx, fy);
  }
  // Foam kept coming: new stains turned to foam whenever less than half of it is left; and no more drops
  // than a whole rinse leaves (about 24), the oldest dried away.
  void keepFoam() {
    auto& pony = *game().pony();
    while (pony.remaining(Dirt::Drops) > 30) pony.check(Dirt::Drops, everywhere.get());
    while (pony.remaining(Dirt::Foam) < 20) {
      auto img = engine->display().makeImage(&pony, "Assets/Images/smiley.png", 10, 10);
      if (!img) return;
      img->x = static_cast<float>(engine->random().intIn(-60, 60));
      img->y = static_cast<float>(engine->random().intIn(-90, 90));
      pony.dirtToFoam(img);
    }
  }
};

// One frame with the hose held and swaying a little over the foam, each reported move rinsing a blob.
void BM_WashingHoseOverFoamFrame(benchmark::State& state) {
  Washing w;
  if (!w.ready()) {
    state.SkipWithError("the washing game did not reach its hose (resources?)");
    return;
  }
  double worst = 0;
  size_t mostObjects = 0;
  int frame = 0;
  for (auto _ : state) {
    const double t0 = bench::threadCpuMs();
    w.moveBy(frame % 20 < 10 ? 2.f : -2.f, frame % 14 < 7 ? 1.f : -1.f);
    w.engine->advance(w.engine->frameMs());
    worst = std::max(worst, (bench::threadCpuMs() - t0) * 1000);
    if (++frame % 30 == 0) {
      state.PauseTiming();
      w.keepFoam();
      mostObjects = std::max(mostObjects, w.game().childCount() + w.game().pony()->childCount());
      state.ResumeTiming();
    }
  }
  state.counters["worstFrameUs"] = worst;
  state.counters["objects"] = static_cast<double>(mostObjects);
  state.counters["drops"] = static_cast<double>(w.game().pony()->remaining(Dirt::Drops));
}
BENCHMARK(BM_WashingHoseOverFoamFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
