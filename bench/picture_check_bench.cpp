// A photo from the network that declares 12000 x 12000 pixels (a real PNG of one colour, about half a
// megabyte): the frame in which the photo cache hears of it, and the memory the process takes for it.
// The reference decodes the same file whole, as the cache used to before looking at its header.
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/io/Md5.h"
#include "game/comp_cache.h"

namespace {

constexpr int kSide = 12000;

// The file, made once per run: rows of one colour, compressed as far as zlib goes.
const std::string& hugePng() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "bench-huge-12000.png").string();
    if (std::filesystem::exists(p)) return p;
    FILE* f = std::fopen(p.c_str(), "wb");
    png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(w);
    png_init_io(w, f);
    png_set_compression_level(w, 9);
    png_set_IHDR(w, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w, info);
    std::vector<png_byte> row(static_cast<size_t>(kSide) * 3, 0x7f);
    for (int y = 0; y < kSide; ++y) png_write_row(w, row.data());
    png_write_end(w, nullptr);
    png_destroy_write_struct(&w, &info);
    std::fclose(f);
    return p;
  }();
  return path;
}

// Resident and peak resident memory of the process, in MB.
double statusMb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}
double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void BM_HugePhotoThroughTheCache(benchmark::State& state) {
  const std::string file = hugePng();
  std::ifstream in(file, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(in)), {});
  double worstFrame = 0, worstCpu = 0, growth = 0, peak = 0;
  // The game loads the digest's library on a thread after its first picture; here it is loaded before
  // the first iteration, so that no iteration counts that one-time load.
  eng::loadDigestLibrary();
  for (auto _ : state) {
    bench::BenchGame b;
    auto* net = static_cast<eng::FakeNetwork*>(b.g->platform.network.get());
    auto cache = game::comp_cache::construct(*b.g);
    bool heard = false;
    cache->addEventListener("onError", [&heard](const eng::Event&) { return heard = true, true; });
    cache->addEventListener("onLoaded", [&heard](const eng::Event&) { return heard = true, true; });
    const std::string url = "https://photos.test/qmb-animals/AnimalsImages/Bear/9.jpg";
    // A first frame of the fresh game, so that its own start is not counted against the photo.
    b.engine->advance(b.engine->frameMs());
    cache->get_file(url);
    net->completeUrl(url, false, 200, body);
    bench::resetPeakMemory();
    const double before = statusMb("VmRSS:");
    // Frames until the cache has answered; the longest one is what a child would feel. Its time on the
    // wall clock counts other work on the machine too; the thread's CPU time does not.
    for (int i = 0; i < 600 && !heard; ++i) {
      const double t0 = nowMs(), c0 = bench::threadCpuMs();
      b.engine->advance(b.engine->frameMs());
      worstFrame = std::max(worstFrame, nowMs() - t0);
      worstCpu = std::max(worstCpu, bench::threadCpuMs() - c0);
    }
    growth = std::max(growth, statusMb("VmRSS:") - before);
    peak = std::max(peak, statusMb("VmHWM:") - before);
    if (!heard) state.SkipWithError("the cache never answered");
  }
  state.counters["worst_frame_ms"] = worstFrame;
  state.counters["worst_frame_cpu_ms"] = worstCpu;
  state.counters["rss_growth_MB"] = growth;
  state.counters["peak_growth_MB"] = peak;
  state.counters["file_KB"] = static_cast<double>(body.size()) / 1024.0;
}
BENCHMARK(BM_HugePhotoThroughTheCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a whole decode of that file costs, the way the cache checked photos before.
void BM_HugePhotoDecodedWhole(benchmark::State& state) {
  const std::string file = hugePng();
  double ms = 0, peak = 0;
  for (auto _ : state) {
    bench::resetPeakMemory();
    const double before = statusMb("VmRSS:");
    const double t0 = nowMs();
    SDL_Surface* s = IMG_Load(file.c_str());
    ms = std::max(ms, nowMs() - t0);
    peak = std::max(peak, statusMb("VmHWM:") - before);
    SDL_FreeSurface(s);
  }
  state.counters["decode_ms"] = ms;
  state.counters["peak_growth_MB"] = peak;
}
BENCHMARK(BM_HugePhotoDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
