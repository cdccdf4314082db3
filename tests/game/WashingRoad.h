// A started game on the generated resources with every scene, and the hands of a child washing an animal:
// take the tool where it shows, drag it so that its sensor passes over what is left on the animal, hold it
// there a moment, and let go once the phase is over.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Classes/Games/Cleaning/Cleaning.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-washing.h"
#include "game/Scenes/scene-menu.h"
#include "game/common/comp_sound-control.h"
#include "support/Camera.h"
#include "support/GameFixture.h"

namespace game::test {

inline GameOptions washOptions(int pixelWidth, int pixelHeight) {
  GameOptions o;
  o.pixelWidth = pixelWidth;
  o.pixelHeight = pixelHeight;
  return o;
}

struct WashingRoad {
  explicit WashingRoad(int pixelWidth = 960, int pixelHeight = 640)
      : f(washOptions(pixelWidth, pixelHeight)) {
    f.start();
    registerScenes(*f.g);
    // Start-up seeds from the wall clock; a test wants the same leaves and drops every run.
    e().random().seed(20270217);
    f.audioLog->clearLog();
  }

  eng::Engine& e() { return *f.engine; }
  Game& g() { return *f.g; }
  double now() { return e().nowMs(); }
  float W() { return e().screen().actualWidth(); }
  float H() { return e().screen().actualHeight(); }
  std::string current() { return e().scenes().currentName(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) f.advance(e().frameMs());
  }

  // The washing scene opened straight away, with `animal` when one is given.
  void open(const std::string& animal = "") {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    if (!animal.empty()) o.params = eng::Value::object({{"animal", animal}});
    e().scenes().gotoScene(SceneWashing::kName, std::move(o));
    f.advance(50);
  }
  SceneWashing* scene() { return dynamic_cast<SceneWashing*>(e().scenes().scene(SceneWashing::kName)); }
  cleaning::Cleaning& game() { return *scene()->game(); }
  cleaning::Pony& pony() { return *game().pony(); }
  SceneMenu* menu() { return dynamic_cast<SceneMenu*>(e().scenes().scene("Scenes.scene-menu")); }

  static eng::Bounds box(const eng::DisplayObject& o) { return o.contentBounds(); }
  // The first object under a point that hears touches.
  eng::DisplayObject* firstListener(float x, float y) {
    for (const auto& o : e().stage().hitTest(x, y))
      if (o->hasTouchListeners()) return o.get();
    return nullptr;
  }
  // A point on the screen where `obj` is the first to hear a touch.
  std::optional<std::pair<float, float>> pointOn(const eng::DisplayObject& obj,
                                                 const eng::DisplayObject* on) {
    const auto b = on->contentBounds();
    for (int j = 1; j < 16; ++j)
      for (int i = 1; i < 16; ++i) {
        const float x = b.xMin + b.width() * static_cast<float>(i) / 16,
                    y = b.yMin + b.height() * static_cast<float>(j) / 16;
        if (x < 0 || y < 0 || x > W() || y > H()) continue;
        if (firstListener(x, y) == &obj) return std::pair{x, y};
      }
    return std::nullopt;
  }

  // Loop channels that still play.
  int loopsPlaying() const {
    int n = 0;
    for (int ch = SoundControls::kFirstLoopChannel; ch <= SoundControls::kLastLoopChannel; ++ch)
      n += f.audioLog->isPlaying(ch);
    return n;
  }

  // The finger on the tool, moved in small steps to (x, y), a frame apart.
  float fx = 0, fy = 0;
  void moveTo(float x, float y, int steps = 6) {
    const float x0 = fx, y0 = fy;
    for (int i = 1; i <= steps; ++i) {
      fx = x0 + (x - x0) * static_cast<float>(i) / static_cast<float>(steps);
      fy = y0 + (y - y0) * static_cast<float>(i) / static_cast<float>(steps);
      f.advance(e().frameMs());
      e().touch(eng::TouchPhase::Moved, fx, fy);
    }
  }
  // Takes the current tool by its main picture; false when nothing there takes the touch.
  bool grab() {
    auto tool = game().tool();
    if (!tool || tool->pieces().empty() || !tool->pieces()[0].image) return false;
    const auto p = pointOn(*tool, tool->pieces()[0].image.get());
    if (!p) return false;
    fx = p->first;
    fy = p->second;
    e().touch(eng::TouchPhase::Began, fx, fy);
    return tool->isDragging();
  }
  void letGo() {
    e().touch(eng::TouchPhase::Ended, fx, fy);
    frames(1);
  }

  // Washes the current phase by hand: the sensor is brought over the nearest thing left of the kind that a
  // finger on the screen can reach and held there, wiggling, until it has gone (what lies out of reach the
  // auto-removal takes while the tool is held); then one more move notices the end. The finger stays down.
  // `midway` runs once, when about half the items have gone. False when the phase did not end.
  bool washPhase(const std::function<void()>& midway = nullptr) {
    auto tool = game().tool();
    if (!tool || !grab()) return false;
    const auto kind = cleaning::Cleaning::kPhaseRows[static_cast<size_t>(game().phase() - 1)].kind;
    const int start = pony().remaining(kind);
    bool halfway = false;
    for (int guard = 0; guard < 600 && game().stage() == cleaning::Cleaning::Stage::Playing; ++guard) {
      if (!halfway && midway && pony().remaining(kind) * 2 <= start) {
        halfway = true;
        midway();
      }
      const auto items = pony().items(kind);  // a copy: items go while the finger moves
      if (items.empty()) {
        // Nothing left: the next reported move tells the game.
        moveTo(fx + (guard % 2 ? 6.f : -6.f), fy, 4);
        f.advance(100);
        continue;
      }
      const auto [sx, sy] = centreOf(*tool->sensor());
      std::shared_ptr<eng::Image> target;
      float best = 1e9f, toX = fx, toY = fy;
      for (const auto& item : items) {
        const auto [ix, iy] = centreOf(*item);
        const float wantX = fx + ix - sx, wantY = fy + iy - sy;
        const float x = std::clamp(wantX, 2.f, W() - 2), y = std::clamp(wantY, 2.f, H() - 2);
        const float cost = std::hypot(wantX - x, wantY - y) * 10 + std::hypot(wantX - fx, wantY - fy);
        if (cost < best) {
          best = cost;
          target = item;
          toX = x;
          toY = y;
        }
      }
      moveTo(toX, toY);
      for (int w = 0; w < 12 && !target->isRemoved() && game().stage() == cleaning::Cleaning::Stage::Playing;
           ++w) {
        const auto& left = pony().items(kind);
        if (std::find(left.begin(), left.end(), target) == left.end()) break;
        moveTo(std::clamp(fx + (w % 2 ? 3.f : -3.f), 1.f, W() - 1),
               std::clamp(fy + (w % 2 ? 2.f : -2.f), 1.f, H() - 1), 3);
        f.advance(80);
      }
    }
    return game().stage() == cleaning::Cleaning::Stage::Held;
  }
  // From the end of a phase to the next tool taking touches; the finger has let go.
  void toNextTool() { f.advance(cleaning::Cleaning::kDepartMs + cleaning::Cleaning::kBetweenMs + 800); }

  // Draws the screen into the tests' output; "" without GL.
  std::string capture(const std::string& name) {
    return camera.shoot(e(), GameFixture::defaultRes(), "washing", name);
  }
  // The captured frame's pixel at a point of the screen, as {r, g, b}.
  std::array<int, 3> pixel(float x, float y) {
    int w = 0, h = 0;
    const auto px = camera.gl ? camera.gl->readPixels(w, h) : std::vector<uint8_t>{};
    if (px.empty()) return {0, 0, 0};
    const float k = static_cast<float>(w) / W();
    const size_t i = (static_cast<size_t>(y * k) * static_cast<size_t>(w) + static_cast<size_t>(x * k)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  GameFixture f;
  Camera camera;
};

}  // namespace game::test
