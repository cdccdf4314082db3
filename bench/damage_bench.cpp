// The frame comparison alone, on the CPU: 200 pictures of 48 x 48 from 20 files at 1280 x 720, of which
// N move every frame, each frame's commands set against the last one's as the renderer does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/render/Damage.h"
#include "engine/render/FrameBuilder.h"

namespace {

using namespace eng;

// Every file its own texture.
struct Pictures : FrameResources {
  uint32_t white() override { return 1; }
  TexInfo picture(const std::string& file, bool) override {
    return {static_cast<uint32_t>(10 + std::stoi(file.substr(3))), 64, 64, 1};
  }
  TexInfo text(const Text&, float) override { return {}; }
  Canvas& canvas(const Snapshot&, int, int) override { return canvas_; }
  Canvas canvas_;
};

void BM_FrameDamage(benchmark::State& state) {
  constexpr int W = 1280, H = 720;
  const int moving = static_cast<int>(state.range(0));
  Pictures res;
  FrameBuilder builder(res);
  Stage stage;
  struct Mover {
    std::shared_ptr<Image> img;
    float vx, vy;
  };
  std::vector<Mover> movers;
  for (int i = 0; i < 200; ++i) {
    TextureSource src;
    src.file = "pic" + std::to_string(i % 20) + ".png";
    auto img = std::make_shared<Image>(src, 48.f, 48.f);
    img->x = static_cast<float>((i * 37) % 1248 + 16);
    img->y = static_cast<float>((i * 91) % 688 + 16);
    stage.insert(img);
    movers.push_back({img, static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.0f});
  }
  FrameCommands prev, cur;
  builder.build(stage, 1, H, cur);
  DamageTracker damage;
  std::vector<PixelRect> rects;
  int64_t whole = 0;
  for (auto _ : state) {
    // Spread over the list, so a shared beginning or end does not decide it.
    for (int i = 0; i < moving; ++i) {
      Mover& m = movers[static_cast<size_t>(i * 200 / moving)];
      Image& o = *m.img;
      o.x += m.vx, o.y += m.vy;
      if (o.x < 16 || o.x > 1264) m.vx = -m.vx;
      if (o.y < 16 || o.y > 704) m.vy = -m.vy;
    }
    std::swap(prev, cur);
    builder.build(stage, 1, H, cur);
    const auto t0 = std::chrono::steady_clock::now();
    whole += !damage.compare(prev, cur, W, H, rects);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["whole"] =
      static_cast<double>(whole) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_FrameDamage)->Arg(1)->Arg(20)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
