// The resource generator's command line: builds res/ from open art, fonts and speech, and draws a contact
// sheet of what it made.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "Runner.h"
#include "Task.h"
#include "games/Games.h"

#ifndef ASSETGEN_SRC_DIR
#define ASSETGEN_SRC_DIR "."
#endif

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: assetgen --res <dir> [--contact-sheet <png>] [--jobs N] [--inputs <node_modules>]\n"
               "       assetgen --no-build --res <dir> --contact-sheet <png> [--only <text>]\n"
               "  --no-build   draw the sheet of an existing tree without building it\n"
               "       assetgen --no-build --res <dir> --puzzle-preview <png> --animal Bear [--animal ...]\n"
               "       assetgen --no-build --res <dir> --animal-sheet <png>\n"
               "  --only       only pictures whose path holds this text\n"
               "       assetgen --no-build --res <dir> --sheet-frames <png> [--hd] [--only FX]\n"
               "  --sheet-frames  every frame of the games' sheets, from the base or the \"-hd\" pictures\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string res, sheet;
  std::string inputs = std::string(ASSETGEN_SRC_DIR) + "/node_modules";
  int jobs = int(std::thread::hardware_concurrency());
  std::string only, preview, frames, animalSheet;
  bool hd = false;
  std::vector<std::string> previewAnimals;
  bool build = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--res" && (v = next())) {
      res = v;
    } else if (a == "--no-build") {
      build = false;
    } else if (a == "--puzzle-preview" && (v = next())) {
      preview = v;
    } else if (a == "--animal" && (v = next())) {
      previewAnimals.emplace_back(v);
    } else if (a == "--sheet-frames" && (v = next())) {
      frames = v;
    } else if (a == "--hd") {
      hd = true;
    } else if (a == "--only" && (v = next())) {
      only = v;
    } else if (a == "--animal-sheet" && (v = next())) {
      animalSheet = v;
    } else if (a == "--contact-sheet" && (v = next())) {
      sheet = v;
    } else if (a == "--jobs" && (v = next())) {
      jobs = std::max(1, std::atoi(v));
    } else if (a == "--inputs" && (v = next())) {
      inputs = v;
    } else {
      return usage();
    }
  }
  if (res.empty()) return usage();

  int status = 0;
  if (build) {
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::create_directories(res);
    assetgen::Context ctx{std::filesystem::absolute(res).string(), inputs, ASSETGEN_SRC_DIR};
    assetgen::TaskList tasks;
    assetgen::registerPictureTasks(tasks, ctx);
    assetgen::registerUiTasks(tasks, ctx);
    assetgen::registerSoundTasks(tasks, ctx);
    assetgen::registerCharacterTasks(tasks, ctx);
    assetgen::registerGameTasks(tasks, ctx);
    const assetgen::RunResult r = assetgen::runTasks(tasks, ctx, jobs);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d made, %d up to date, %d failed in %.1f s\n", r.ran, r.skipped, r.failed, secs);
    if (r.failed) status = 1;
  }
  if (!sheet.empty()) {
    try {
      const int n = assetgen::writeContactSheet(res, sheet, only);
      std::printf("assetgen: contact sheet of %d pictures in %s\n", n, sheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: contact sheet failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!frames.empty()) {
    try {
      const int n = assetgen::games::writeFrameContactSheet(res, frames, hd ? 2 : 1, only);
      std::printf("assetgen: %d sheet frames drawn in %s\n", n, frames.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: sheet frames failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!animalSheet.empty()) {
    try {
      const assetgen::Context ctx{std::filesystem::absolute(res).string(), inputs, ASSETGEN_SRC_DIR};
      const int n = assetgen::writeAnimalSheet(ctx, animalSheet);
      std::printf("assetgen: %d animals drawn in %s\n", n, animalSheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: animal sheet failed: %s\n", e.what());
      status = 1;
    }
  }
  if (!preview.empty()) {
    try {
      const int n = assetgen::writePuzzlePreview(res, preview, previewAnimals);
      std::printf("assetgen: %d puzzles drawn in %s\n", n, preview.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: puzzle preview failed: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}
