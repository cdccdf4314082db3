// Headless test harness: an engine on a virtual clock with the null renderer (or the offscreen GL one),
// a fresh temporary directory, and helpers to advance time, touch, press keys, read the console and
// capture frames.
#pragma once
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "support/TestConsole.h"

namespace eng {
class Fonts;
class GlRenderer;
}  // namespace eng

namespace eng::test {

struct HarnessOptions {
  bool gl = false;         // draw with the offscreen GL renderer
  bool realFonts = false;  // measure texts with the installed fonts (always on with gl)
  float contentWidth = 480, contentHeight = 320;
  int pixelWidth = 480, pixelHeight = 320;
  std::string resourceDir;  // default: the tests' resource tree (or fixtures)
  Color background{0, 0, 0, 1};
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  Display& display() { return engine_->display(); }
  Stage& stage() { return engine_->stage(); }
  const std::string& tempDir() const { return tempDir_; }
  // Null unless made with gl = true and a GL context could be made.
  GlRenderer* gl() const { return gl_; }

  // Changes to a scene at once, hands it the params and runs a frame so its create and enter have run.
  bool openScene(const std::string& name, Value params = Value::object());
  void advanceMs(double ms) { engine_->advance(ms); }
  void advanceFrames(int n);
  // Began and ended at one point, which also makes a tap.
  void tap(float x, float y);
  // Began at `from`, `steps` moves along the line, ended at `to`.
  void drag(float fromX, float fromY, float toX, float toY, int steps = 5);
  bool key(const std::string& name) { return engine_->key(name); }
  // Renders the current frame (GL only) and writes it to the test output folder; returns the path or "".
  std::string capturePng(const std::string& name);
  bool consoleHas(const std::string& text) const;
  Console& console() { return engine_->console(); }

 private:
  std::string tempDir_;
  std::shared_ptr<Fonts> fonts_;
  std::unique_ptr<Engine> engine_;
  GlRenderer* gl_ = nullptr;
};

}  // namespace eng::test
