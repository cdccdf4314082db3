// The partial frames against whole ones: every frame of a scripted run through the game's screens is drawn
// by the real renderer as the window draws it (only what changed since the last frame, over the picture
// kept from it), then the same frame is drawn whole from nothing, and the two pictures must agree pixel for
// pixel. The landing with the settings, the menu turned by swipes, a puzzle from its scatter through the
// reward chain to the flag menu and the facts popup, and the mini-games played by hand and by a random
// finger; the sorting game on its own run, so that the two longest runs go side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "PuzzleRoad.h"
#include "SortingChild.h"
#include "WashingRoad.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Slider.h"
#include "game/Scenes/Games/scene-education.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "game/Scenes/scene-landing.h"
#include "game/comp_popup.h"
#include "game/comp_settings_menu.h"

namespace game::test {
namespace {

// The engine's renderer: the GL renderer with its partial frames checked, and a tally of what was found.
class CheckedRenderer : public eng::Renderer {
 public:
  explicit CheckedRenderer(std::unique_ptr<eng::GlRenderer> gl) : gl_(std::move(gl)) {
    gl_->setPartialCheck(true);
  }

  void render(eng::Stage& stage, const eng::Screen& screen, const eng::Color& clear) override {
    gl_->render(stage, screen, clear);
    const auto& c = gl_->lastCheck();
    ++frames;
    pixels += static_cast<double>(screen.pixelWidth()) * screen.pixelHeight();
    damaged += static_cast<double>(c.damagedPixels);
    partial += c.partial;
    nothing += c.partial && c.damagedPixels == 0;
    if (c.differing > 0) {
      ++wrong;
      if (wrong <= 5)
        ADD_FAILURE() << where << ": frame " << frames << " differs from its whole drawing in " << c.differing
                      << " pixels within (" << c.where.x << ", " << c.where.y << ", " << c.where.w << " x "
                      << c.where.h << ")";
      if (wrong == 1) gl_->capturePng(std::string(TEST_OUTPUT) + "/partial-redraw-first-wrong.png");
    }
  }
  eng::FrameStats lastFrame() const override { return gl_->lastFrame(); }
  eng::FrameDamage lastDamage() const override { return gl_->lastDamage(); }
  void redrawAll() override { gl_->redrawAll(); }
  uint64_t textureBytes() const override { return gl_->textureBytes(); }
  void setTextureBudget(uint64_t bytes) override { gl_->setTextureBudget(bytes); }
  void releaseUnusedPictures() override { gl_->releaseUnusedPictures(); }
  std::vector<uint8_t> readPixels(int& w, int& h) override { return gl_->readPixels(w, h); }
  bool capturePng(const std::string& path) override { return gl_->capturePng(path); }

  // The picture the frames kept, written out; it must show something (not one flat colour), or the two
  // drawings agreeing would prove little.
  void look(const std::string& name) {
    EXPECT_TRUE(gl_->capturePng(std::string(TEST_OUTPUT) + "/partial-redraw-" + name + ".png")) << name;
    int w = 0, h = 0;
    const auto px = gl_->readPixels(w, h);
    ASSERT_FALSE(px.empty()) << name;
    size_t unlike = 0;
    for (size_t i = 0; i + 4 <= px.size(); i += 4 * 97)
      unlike += std::abs(px[i] - px[0]) + std::abs(px[i + 1] - px[1]) + std::abs(px[i + 2] - px[2]) > 30;
    EXPECT_GT(unlike, px.size() / (4 * 97) / 10) << name << ": a flat picture";
  }

  // Many frames of a run draw only a part of the screen (a reward chain moves most of it), some nothing.
  void expectMostlyPartial(const std::string& run) const {
    std::printf("%s: %d frames, %d partial (%d with nothing to draw), %.1f %% of the pixels drawn\n",
                run.c_str(), frames, partial, nothing, 100 * damaged / pixels);
    EXPECT_GT(frames, 100) << run;
    EXPECT_GT(partial, frames / 3) << run;
    EXPECT_LT(damaged, 0.8 * pixels) << run;
  }

  std::string where = "start";
  int frames = 0, partial = 0, nothing = 0, wrong = 0;
  double pixels = 0, damaged = 0;

 private:
  std::unique_ptr<eng::GlRenderer> gl_;
};

// Puts the checked renderer on a started game's engine; null without GL.
CheckedRenderer* checkFrames(GameFixture& f) {
  auto gl = f.offscreenRenderer();
  if (!gl) return nullptr;
  auto checked = std::make_unique<CheckedRenderer>(std::move(gl));
  CheckedRenderer* out = checked.get();
  f.engine->setRenderer(std::move(checked));
  return out;
}

// A finger that taps and drags at random over the screen, a few frames apart.
void randomFinger(GameFixture& f, int moves) {
  auto& e = *f.engine;
  const float W = e.screen().actualWidth(), H = e.screen().actualHeight();
  for (int i = 0; i < moves; ++i) {
    const float x = W * (0.05f + 0.9f * float(e.random().fraction())),
                y = H * (0.1f + 0.85f * float(e.random().fraction()));
    e.touch(eng::TouchPhase::Began, x, y);
    for (int k = 1; k <= 4; ++k) {
      f.advance(e.frameMs());
      e.touch(eng::TouchPhase::Moved, x + 15.f * k * (i % 3 - 1), y + 10.f * k);
    }
    e.touch(eng::TouchPhase::Ended, x + 60.f * (i % 3 - 1), y + 40);
    f.advance(150);
  }
}

void swipe(GameFixture& f, float fromX, float toX) {
  auto& e = *f.engine;
  const float y = e.screen().actualHeight() * 0.6f;
  e.touch(eng::TouchPhase::Began, fromX, y);
  for (int k = 1; k <= 8; ++k) {
    f.advance(e.frameMs());
    e.touch(eng::TouchPhase::Moved, fromX + (toX - fromX) * k / 8, y);
  }
  e.touch(eng::TouchPhase::Ended, toX, y);
  f.advance(900);
}

void go(eng::Engine& e, const std::string& scene, eng::Value params = eng::Value::object()) {
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::CrossFade;
  o.timeMs = 400;
  o.params = std::move(params);
  e.scenes().gotoScene(scene, std::move(o));
}

// The landing shown at once and left to settle for `ms`.
SceneLanding* showLanding(WashingRoad& r, double ms) {
  eng::SceneOptions none;
  none.effect = eng::SceneEffect::None;
  r.e().scenes().gotoScene("Scenes.scene-landing", none);
  r.f.advance(ms);
  return dynamic_cast<SceneLanding*>(r.e().scenes().scene("Scenes.scene-landing"));
}

TEST(PartialRedraw, LandingSettingsMenuAndTheMiniGamesDrawAsWholeFrames) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "no generated resources";
  WashingRoad r(720, 480);
  CheckedRenderer* check = checkFrames(r.f);
  if (!check) GTEST_SKIP() << "no GL ES 3 context";
  auto& e = r.e();

  check->where = "landing";
  auto* landing = showLanding(r, 1500);
  ASSERT_TRUE(landing);
  check->look("landing");
  check->where = "settings";
  auto settings = landing->settings();
  ASSERT_TRUE(settings && settings->settingsButton);
  const auto [sx, sy] = centreOf(*settings->settingsButton->childAt(0));
  r.f.tap(sx, sy);
  r.f.advance(1200);
  ASSERT_TRUE(settings->isOpen());
  if (settings->soundToggle) {
    const auto [tx, ty] = centreOf(*settings->soundToggle);
    r.f.tap(tx, ty);
    r.f.advance(400);
  }
  if (settings->langList) {
    // The languages scrolled up by a finger and let go: the list runs on and the bar fades.
    const auto [lx, ly] = centreOf(*settings->langList);
    e.touch(eng::TouchPhase::Began, lx, ly);
    for (int k = 1; k <= 6; ++k) {
      r.f.advance(e.frameMs());
      e.touch(eng::TouchPhase::Moved, lx, ly - 12.f * k);
    }
    e.touch(eng::TouchPhase::Ended, lx, ly - 72);
    r.f.advance(1500);
  }
  r.f.tap(sx, sy);
  r.f.advance(1000);
  ASSERT_EQ(r.current(), "Scenes.scene-landing");

  check->where = "menu";
  const auto [px, py] = centreOf(*landing->playButton());
  r.f.tap(px, py);
  r.f.advance(2000);
  ASSERT_EQ(r.current(), "Scenes.scene-menu");
  const float W = r.W();
  swipe(r.f, 0.8f * W, 0.2f * W);
  swipe(r.f, 0.8f * W, 0.3f * W);
  swipe(r.f, 0.2f * W, 0.8f * W);
  r.f.advance(500);

  check->look("menu");
  check->where = "washing";
  go(e, SceneWashing::kName, eng::Value::object({{"animal", "Zebra"}}));
  r.f.advance(1200);
  ASSERT_EQ(r.current(), SceneWashing::kName);
  EXPECT_TRUE(r.washPhase());
  r.letGo();
  r.toNextTool();
  EXPECT_TRUE(r.washPhase());
  r.letGo();
  r.f.advance(1000);

  check->look("washing");
  check->where = "memory";
  go(e, SceneMemory::kName);
  r.f.advance(1500);
  ASSERT_EQ(r.current(), SceneMemory::kName);
  randomFinger(r.f, 14);

  check->look("memory");
  check->where = "quiz";
  go(e, SceneEducation::kName);
  r.f.advance(1500);
  ASSERT_EQ(r.current(), SceneEducation::kName);
  randomFinger(r.f, 14);
  r.f.advance(1000);
  check->look("quiz");

  EXPECT_EQ(check->wrong, 0);
  check->expectMostlyPartial("landing, settings, menu, mini-games");
}

TEST(PartialRedraw, APuzzleFromItsScatterToTheFactsPopupDrawsAsWholeFrames) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "no generated resources";
  PuzzleRoad r("English", 720, 480);
  CheckedRenderer* check = checkFrames(r.f);
  if (!check) GTEST_SKIP() << "no GL ES 3 context";

  check->where = "puzzle to the flag menu";
  ASSERT_TRUE(r.runToFlagMenu("Bear"));
  auto menu = r.puzzle()->flagMenu();
  ASSERT_TRUE(menu->redFlag && menu->facts);
  check->look("flag-menu");
  check->where = "facts popup";
  r.tapOn(*menu->redFlag);
  auto popup = menu->facts->popup();
  ASSERT_TRUE(popup);
  r.f.advance(100);
  r.servePhotos();
  r.f.advance(Popup::kEntryMs + 300);
  r.tapOn(*popup->nextButton);
  r.f.advance(50);
  r.servePhotos();
  r.f.advance(600);
  check->look("popup");
  r.tapOn(*popup->closeButton);
  r.f.advance(Popup::kFallMs + 400);

  EXPECT_EQ(check->wrong, 0);
  check->expectMostlyPartial("puzzle, reward chain, flag menu, popup");
}

// No screen opens the sorting game: it is opened by its name from the menu, as the program's start-up
// option opens it, and played by hand through its first set, the set's smiley and the next set coming in.
TEST(PartialRedraw, TheSortingGameOpenedFromTheMenuDrawsAsWholeFrames) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "no generated resources";
  WashingRoad r(720, 480);
  CheckedRenderer* check = checkFrames(r.f);
  if (!check) GTEST_SKIP() << "no GL ES 3 context";
  auto& e = r.e();

  check->where = "menu";
  auto* landing = showLanding(r, 1000);
  ASSERT_TRUE(landing);
  const auto [px, py] = centreOf(*landing->playButton());
  r.f.tap(px, py);
  r.f.advance(2000);
  ASSERT_EQ(r.current(), "Scenes.scene-menu");

  check->where = "sorting, first set";
  go(e, SceneSorting::kName);
  r.f.advance(20);
  SortingChild child(r.f);
  ASSERT_TRUE(child.scene());
  int turn = 0;
  Sorting* first = &child.set();
  child.finishSet(turn);
  check->look("sorting");
  check->where = "sorting, the smiley and the next set";
  for (int i = 0; i < 900 && child.scene()->set().get() == first; ++i) r.f.advance(e.frameMs());
  ASSERT_NE(child.scene()->set().get(), first);
  for (int k = 0; k < 2 && child.waitForTile(); ++k) child.sortOne(turn++);
  r.f.advance(1000);
  EXPECT_GE(child.scene()->sets(), 2);

  EXPECT_EQ(check->wrong, 0);
  check->expectMostlyPartial("menu, sorting");
}

}  // namespace
}  // namespace game::test
