// Memory over a long session at 1280 x 720, drawn by the real renderer: the landing, the menu turned
// through all nine slides, then each of the 45 puzzles opened from the menu with a cross-fade, solved by
// drags and played through its reward chain (celebration, name vehicle, name and cry, character, flag
// menu, facts popup with its photos), and left back to the menu; then the grown-ups' screens. Sounds go
// through the real mixer (on SDL's dummy device when there is no sound card), so their samples count. The
// process's peak resident memory (VmHWM, which counts what a frame holds for a moment too) must stay
// within 150 MiB, and the menu after the 45th puzzle must hold what it held after the 10th: the run ends
// in an error above either bound. Counters: resident memory (VmRSS) at each stage, the peak, and the
// renderer's texture bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchGame.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/comp_ingame_menu.h"
#include "game/comp_popup.h"
#include "game/config.h"
#include "game/main.h"
#include "support/FakeNetwork.h"
#include "support/Touches.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kPeakBoundMiB = 150;
// What the menu may gain from the 10th puzzle to the 45th: the allocator's slack, not a puzzle's pictures.
constexpr double kGrowthBoundMiB = 2;
// What the menu is given after a puzzle before it is read for the growth check: past the renderer's
// collection of the puzzle's texts and the heap trim after the purge.
constexpr double kSettleMs = 3000;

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

struct Session : bench::BenchGame {
  eng::GlRenderer* renderer = nullptr;
  // The stage during which the peak rose last, for the report.
  std::string peakStage;
  double peakSeen = 0;
  void stage(const std::string& name) {
    const double hwm = procMiB("VmHWM");
    if (hwm > peakSeen) peakSeen = hwm, peakStage = name;
  }

  Session() : BenchGame(1280, 720, true) {}

  eng::Engine& e() { return *engine; }
  void frames(double ms) { e().advance(ms); }
  template <class Pred>
  bool until(double ms, Pred done) {
    for (double t = 0; t < ms && !done(); t += e().frameMs()) e().advance(e().frameMs());
    return done();
  }
  void go(const std::string& scene, eng::Value params = eng::Value::object()) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::CrossFade;
    o.timeMs = 400;
    o.params = std::move(params);
    e().scenes().gotoScene(scene, std::move(o));
  }
  void tapOn(const eng::DisplayObject& o) {
    eng::test::tapOn(e(), o);
    frames(e().frameMs());
  }
  // Every photo asked for, answered from the resource tree as the storage host would.
  void servePhotos() {
    for (const auto& p : doubles.network->pending()) {
      if (p.url.rfind("file://", 0) != 0) continue;
      std::ifstream in(p.url.substr(7), std::ios::binary);
      std::stringstream body;
      body << in.rdbuf();
      doubles.network->completeUrl(p.url, false, 200, body.str());
    }
  }
  game::ScenePuzzle* puzzle() {
    return dynamic_cast<game::ScenePuzzle*>(e().scenes().scene("Scenes.scene-puzzle"));
  }

  // One puzzle from the menu: faded in, scattered, solved, its whole reward chain, the facts popup
  // turned once and closed, and back to the menu. An empty answer when it went; else what went wrong.
  std::string playPuzzle(const std::string& animal) {
    go("Scenes.scene-puzzle", eng::Value::object({{"selected_object", animal}}));
    frames(1800);  // faded in and scattered
    stage(animal + ": fading in over the menu and scattering");
    game::ScenePuzzle* s = puzzle();
    if (!s || e().scenes().currentName() != "Scenes.scene-puzzle")
      return animal + ": the puzzle did not open";
    if (!solvePuzzle(*s)) return animal + ": a piece could not be dragged home";
    stage(animal + ": solving");
    if (!until(40000, [&] { return s->flagMenu() != nullptr; })) return animal + ": no flag menu";
    frames(1600);
    stage(animal + ": the reward chain to the flag menu");
    const auto menu = s->flagMenu();
    if (menu->redFlag && menu->facts) {
      tapOn(*menu->redFlag);
      frames(100);
      servePhotos();
      frames(game::Popup::kEntryMs + 300);
      if (const auto popup = menu->facts->popup()) {
        if (popup->nextButton) tapOn(*popup->nextButton);
        frames(50);
        servePhotos();
        frames(600);
        if (popup->closeButton) tapOn(*popup->closeButton);
        frames(game::Popup::kFallMs + 400);
      }
    }
    stage(animal + ": the facts popup");
    go("Scenes.scene-menu");
    frames(1200);
    stage(animal + ": fading back to the menu");
    if (e().scenes().currentName() != "Scenes.scene-menu") return animal + ": not back on the menu";
    return "";
  }
};

void BM_LongSessionMemory(benchmark::State& state) {
  // As the program does: large blocks go back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The software rasteriser's threads as the measures have them, whatever the machine's cores.
  setenv("LP_NUM_THREADS", "8", 0);
  for (auto _ : state) {
    bench::resetPeakMemory();
    Session b;
    auto& e = b.e();
    auto fonts = std::make_shared<eng::Fonts>(bench::resources(), e.console());
    e.display().setMeasurer(fonts);
    auto gl = eng::GlRenderer::makeOffscreen(fonts, e.console());
    if (!gl) {
      state.SkipWithError("no GL ES 3 context");
      return;
    }
    b.renderer = gl.get();
    e.setRenderer(std::move(gl));
    game::registerScenes(*b.g);
    game::registerPuzzleScenes(*b.g);
    game::config(*b.g);
    game::main(*b.g);
    e.random().seed(20270101);
    b.frames(1500);
    b.stage("the landing");
    const double landing = procMiB("VmRSS");
    b.go("Scenes.scene-menu");
    b.frames(2000);
    auto* menu = dynamic_cast<game::SceneMenu*>(e.scenes().scene("Scenes.scene-menu"));
    if (!menu || !menu->pager()) {
      state.SkipWithError("the menu did not come up (resources?)");
      return;
    }
    for (int s = 1; s <= 9; ++s) {
      menu->pager()->jumpToSlide(s);
      b.frames(900);
    }
    b.stage("the menu's nine slides");
    const double menuRss = procMiB("VmRSS");
    double after10 = 0, after45 = 0, tex10 = 0, tex45 = 0;
    const auto& animals = b.g->ganimals;
    for (size_t i = 0; i < 45 && i < animals.size(); ++i) {
      const std::string wrong = b.playPuzzle(animals[i]);
      if (!wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
      }
      if (i != 9 && i != 44) continue;
      // The two readings are of the menu settled, as a child finds it on coming back: the texts of the
      // puzzle just left go at the renderer's next collection (every 64 frames) and the heap is trimmed
      // 130 frames after the purge. Read 72 frames after the puzzle, as the stages are, they caught that
      // puzzle's texts or not depending on the frame count, whatever the menu held.
      b.frames(kSettleMs);
      const double rss = procMiB("VmRSS"), tex = static_cast<double>(b.renderer->textureBytes());
      (i == 9 ? after10 : after45) = rss;
      (i == 9 ? tex10 : tex45) = tex;
    }
    for (const char* grownUps : {"Scenes.scene-parents", "common.scene-privacy", "Scenes.scene-more-apps"}) {
      b.go(grownUps);
      b.frames(1500);
      b.stage(grownUps);
    }
    const double peak = procMiB("VmHWM");
    state.counters["landing_MiB"] = landing;
    state.counters["menu_MiB"] = menuRss;
    state.counters["menu_after_10_MiB"] = after10;
    state.counters["menu_after_45_MiB"] = after45;
    state.counters["peak_MiB"] = peak;
    state.counters["textures_after_10_MiB"] = tex10 / kMiB;
    state.counters["textures_after_45_MiB"] = tex45 / kMiB;
    char figures[320];
    std::snprintf(
        figures, sizeof figures,
        "landing %.1f MiB, menu %.1f, menu after 10 / 45 puzzles %.1f / %.1f, peak %.1f (last raised "
        "by %s); textures after 10 / 45 puzzles %.1f / %.1f MiB",
        landing, menuRss, after10, after45, peak, b.peakStage.c_str(), tex10 / kMiB, tex45 / kMiB);
    std::fprintf(stderr, "resident memory at 1280 x 720: %s\n", figures);
    std::string why;
    if (peak > kPeakBoundMiB)
      why = "peak memory above the bound of " + std::to_string(static_cast<int>(kPeakBoundMiB)) + " MiB";
    else if (after45 - after10 > kGrowthBoundMiB || tex45 > tex10)
      why = "the menu grew from the 10th puzzle to the 45th";
    // A run that ends in an error loses its counters in the report: the figures go into its message.
    if (!why.empty()) state.SkipWithError((why + ": " + figures).c_str());
  }
}
BENCHMARK(BM_LongSessionMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
