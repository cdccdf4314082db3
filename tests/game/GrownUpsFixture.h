// The game started on its landing screen with the grown-ups' screens (parents' area, privacy overlay,
// more-apps screen) and a stand-in for the puzzle menu; helpers to touch, answer the parental gate, read
// what was opened and recorded, and draw the screen.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/native/WebPage.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Util/Director.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-more-apps.h"
#include "game/Scenes/scene-parents.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"
#include "game/common/scene-privacy.h"
#include "support/GameFixture.h"

namespace game::test {

// The recording services, with web views that are the desktop's pages drawn on the game's display, so a
// test can scroll and look at the text.
class PageNative : public eng::RecordingNative {
 public:
  explicit PageNative(eng::Engine& e) : e_(e) {}
  std::shared_ptr<eng::WebView> makeWebView(float x, float y, float w, float h) override {
    record("makeWebView", {std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)});
    auto page = std::make_shared<eng::WebPage>(&e_.display(), e_.files(), e_.console(), x, y, w, h);
    pages.push_back(page);
    return page;
  }
  std::vector<std::shared_ptr<eng::WebPage>> pages;

 private:
  eng::Engine& e_;
};

struct GrownUpsOptions {
  GameOptions game;
  bool fonts = false;  // real fonts, for tests that draw
  bool pages = false;  // web views as drawn pages (PageNative)
};

struct GrownUpsFixture {
  explicit GrownUpsFixture(GrownUpsOptions o = {}) : f(withFonts(o)) {
    fonts = f.fonts;
    if (o.pages) {
      auto native = std::make_unique<PageNative>(*f.engine);
      native->setDeviceInfo(f.nativePtr->deviceInfo());
      pageNative = native.get();
      f.nativePtr = native.get();
      f.g->platform.native = std::move(native);
    }
    registerLandingScenes(*f.g);
    registerParentsScenes(*f.g);
    f.engine->scenes().registerScene("Scenes.scene-menu",
                                     [this] { return std::make_unique<ProbeScene>(log, "menu"); });
    f.start();
    f.advance(50);
  }

  Game& g() { return *f.g; }
  eng::Engine& e() { return *f.engine; }
  std::string current() const { return f.engine->scenes().currentName(); }
  std::string overlay() const { return f.engine->scenes().overlayName(); }
  template <class S>
  S* scene(const std::string& name) {
    return dynamic_cast<S*>(f.engine->scenes().scene(name));
  }
  SceneLanding* landing() { return scene<SceneLanding>("Scenes.scene-landing"); }
  SceneParents* parents() { return scene<SceneParents>("Scenes.scene-parents"); }
  ScenePrivacy* privacy() { return scene<ScenePrivacy>("common.scene-privacy"); }
  SceneMoreApps* moreApps() { return scene<SceneMoreApps>("Scenes.scene-more-apps"); }

  // Waits out the back key's lock and any fade.
  void settle() { f.advance(600); }

  void tapOn(const eng::DisplayObject& o, float dx = 0, float dy = 0) { f.tapOn(o, dx, dy); }

  std::shared_ptr<ParentalGate> gate() {
    return g().findState<ParentalGateState>() ? g().findState<ParentalGateState>()->current.lock() : nullptr;
  }
  // Answers the gate open now; false when none is open.
  bool answerGate(bool right) {
    auto gt = gate();
    if (!gt) return false;
    size_t k = 0;
    for (size_t i = 0; i < 4; ++i)
      if (gt->answers()[i] == gt->factorA() * gt->factorB()) k = i;
    tapOn(*gt->buttons[right ? k : (k + 1) % 4].picture);
    f.advance(2000);  // a wrong answer's mark, then the gate goes
    return true;
  }

  // What left the game: openURL links and mail forms, in order.
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& c : f.nativePtr->calls())
      if (c.name == "openURL" || c.name == "showMail") out.push_back(c.text());
    return out;
  }
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    for (const auto& ev : f.plugin->events) out.push_back(ev.content_type + "|" + ev.item_id);
    return out;
  }
  size_t played(const std::string& stem) const { return f.countPlayed(stem); }

  // Draws the screen into TEST_OUTPUT/grown-ups/<name>.png; "" without GL.
  std::string capture(const std::string& name) {
    if (!fonts) return "";
    if (!gl) gl = eng::GlRenderer::makeOffscreen(fonts, e().console());
    if (!gl) return "";
    const std::string dir = std::string(TEST_OUTPUT) + "/grown-ups";
    std::filesystem::create_directories(dir);
    gl->render(e().stage(), e().screen(), e().config().backgroundColor);
    const std::string path = dir + "/" + name + ".png";
    return gl->capturePng(path) ? path : "";
  }

  std::shared_ptr<eng::Fonts> fonts;
  std::vector<std::string> log;
  GameFixture f;
  PageNative* pageNative = nullptr;
  std::unique_ptr<eng::GlRenderer> gl;

 private:
  GameOptions withFonts(const GrownUpsOptions& o) {
    GameOptions g = o.game;
    if (o.fonts) g.realFonts = true;
    return g;
  }
};

}  // namespace game::test
