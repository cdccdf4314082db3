// The headless harness.
#include "support/Harness.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"

namespace eng::test {

namespace {
// The TEST_RES tree is used only if it exists at run time; otherwise the choice falls through to
// TEST_FIXTURES, which is not checked. With neither macro defined, "res" depends on the working
// directory.
std::string defaultResources() {
#if defined(TEST_RES)
  if (std::filesystem::exists(TEST_RES)) return TEST_RES;
#endif
#if defined(TEST_FIXTURES)
  return TEST_FIXTURES;
#else
  return "res";
#endif
}

std::string outputDir() {
#if defined(TEST_OUTPUT)
  return TEST_OUTPUT;
#else
  return "test-output";
#endif
}
}  // namespace

Harness::Harness(HarnessOptions o) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "engtest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and tmpl then holds the real
  // name. If it fails, tempDir_ stays empty and the destructor removes nothing.
  if (mkdtemp(tmpl.data())) tempDir_ = tmpl;
  EngineConfig cfg;
  cfg.contentWidth = o.contentWidth;
  cfg.contentHeight = o.contentHeight;
  cfg.pixelWidth = o.pixelWidth;
  cfg.pixelHeight = o.pixelHeight;
  cfg.resourceDir = o.resourceDir.empty() ? defaultResources() : o.resourceDir;
  cfg.tempDir = tempDir_;
  cfg.backgroundColor = o.background;
  engine_ = std::make_unique<Engine>(cfg);
  Console& console = engine_->console();
  console.setQuiet(quietConsoles());
  if (o.gl || o.realFonts) {
    fonts_ = std::make_shared<Fonts>(cfg.resourceDir, console);
    engine_->display().setMeasurer(fonts_);
  }
  if (o.gl) {
    if (auto r = GlRenderer::makeOffscreen(fonts_, console)) {
      // The engine takes ownership on the next line, so the raw pointer must be read before the
      // move. If no renderer could be made, gl_ stays null and capturePng() returns "".
      gl_ = r.get();
      engine_->setRenderer(std::move(r));
    }
  }
}

Harness::~Harness() {
  // The engine goes before the directory it was configured with. The error_code form of remove_all
  // reports a failure without throwing out of the destructor.
  engine_.reset();
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

bool Harness::openScene(const std::string& name, Value params) {
  SceneOptions o;
  o.effect = SceneEffect::None;
  o.timeMs = 0;
  o.params = std::move(params);
  const bool ok = engine_->scenes().gotoScene(name, std::move(o));
  advanceFrames(1);
  return ok;
}

void Harness::advanceFrames(int n) {
  for (int i = 0; i < n; ++i) engine_->advance(engine_->frameMs());
}

void Harness::tap(float x, float y) {
  engine_->touch(TouchPhase::Began, x, y);
  engine_->touch(TouchPhase::Ended, x, y);
}

void Harness::drag(float fx, float fy, float tx, float ty, int steps) {
  engine_->touch(TouchPhase::Began, fx, fy);
  // At least one move is sent, even for zero or negative steps.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // k ends at exactly 1, so the last move lands on the target: from x = 0 to 100 in 5 steps
    // gives 20, 40, 60, 80, 100.
    const float k = static_cast<float>(i) / static_cast<float>(steps);
    engine_->advance(engine_->frameMs());
    engine_->touch(TouchPhase::Moved, fx + (tx - fx) * k, fy + (ty - fy) * k);
  }
  engine_->touch(TouchPhase::Ended, tx, ty);
}

std::string Harness::capturePng(const std::string& name) {
  if (!gl_) return {};
  gl_->render(engine_->stage(), engine_->screen(), engine_->config().backgroundColor);
  std::error_code ec;
  std::filesystem::create_directories(outputDir(), ec);
  const std::string path = outputDir() + "/" + name;
  return gl_->capturePng(path) ? path : std::string();
}

bool Harness::consoleHas(const std::string& text) const {
  return engine_->console().contains(text);
}

}  // namespace eng::test
