// Memory over a long session at 1280 x 720, drawn by the real renderer: the landing, the menu turned
// through all nine slides, then each of the 45 puzzles opened from the menu with a cross-fade, scattered,
// and left back to the menu, and the grown-ups' screens. The process's peak and current resident memory
// (from /proc) and the renderer's texture bytes are reported; the menu after the 10th and the 45th puzzle
// must hold the same.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/config.h"
#include "game/main.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A line of /proc/self/status in MiB ("VmHWM", "VmRSS").
double procMiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  while (in >> k) {
    if (k == std::string(key) + ":") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

void BM_LongSessionMemory(benchmark::State& state) {
  // As the program does: large blocks go back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  for (auto _ : state) {
    bench::BenchGame b(1280, 720);
    auto& e = *b.engine;
    auto fonts = std::make_shared<eng::Fonts>(bench::resources(), e.console());
    e.display().setMeasurer(fonts);
    auto gl = eng::GlRenderer::makeOffscreen(fonts, e.console());
    if (!gl) {
      state.SkipWithError("no GL ES 3 context");
      return;
    }
    eng::GlRenderer* renderer = gl.get();
    e.setRenderer(std::move(gl));
    game::registerScenes(*b.g);
    game::registerPuzzleScenes(*b.g);
    game::config(*b.g);
    game::main(*b.g);
    e.random().seed(20270101);
    e.advance(1500);
    const double landing = procMiB("VmRSS");
    auto go = [&](const std::string& scene, eng::Value params) {
      eng::SceneOptions o;
      o.effect = eng::SceneEffect::CrossFade;
      o.timeMs = 400;
      o.params = std::move(params);
      e.scenes().gotoScene(scene, std::move(o));
    };
    go("Scenes.scene-menu", eng::Value::object());
    e.advance(2000);
    auto* menu = dynamic_cast<game::SceneMenu*>(e.scenes().scene("Scenes.scene-menu"));
    if (!menu || !menu->pager()) {
      state.SkipWithError("the menu did not come up (resources?)");
      return;
    }
    for (int s = 1; s <= 9; ++s) {
      menu->pager()->jumpToSlide(s);
      e.advance(900);
    }
    const double menuRss = procMiB("VmRSS");
    double after10 = 0, after45 = 0, tex10 = 0, tex45 = 0;
    const auto& animals = b.g->ganimals;
    for (size_t i = 0; i < 45 && i < animals.size(); ++i) {
      go("Scenes.scene-puzzle", eng::Value::object({{"selected_object", animals[i]}}));
      e.advance(2400);  // faded in, scattered
      go("Scenes.scene-menu", eng::Value::object());
      e.advance(1200);
      if (i == 9) after10 = procMiB("VmRSS"), tex10 = static_cast<double>(renderer->textureBytes());
      if (i == 44) after45 = procMiB("VmRSS"), tex45 = static_cast<double>(renderer->textureBytes());
    }
    for (const char* grownUps : {"Scenes.scene-parents", "common.scene-privacy", "Scenes.scene-more-apps"}) {
      go(grownUps, eng::Value::object());
      e.advance(1500);
    }
    const double peak = procMiB("VmHWM");
    state.counters["landing_MiB"] = landing;
    state.counters["menu_MiB"] = menuRss;
    state.counters["menu_after_10_MiB"] = after10;
    state.counters["menu_after_45_MiB"] = after45;
    state.counters["peak_MiB"] = peak;
    state.counters["textures_after_10_MiB"] = tex10 / kMiB;
    state.counters["textures_after_45_MiB"] = tex45 / kMiB;
  }
}
BENCHMARK(BM_LongSessionMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
