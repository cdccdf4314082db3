// The quiz played as a child plays it, on the real screens and the real renderer: the play button of the
// landing, the balloons on the menu, a game of each mode by real drags and presses on the engine's clock,
// right most of the time and wrong now and then, the stars of each end dialog against the answers, and the
// ways on: the next-mode card, Replay, Home and a later visit. Frames are captured mid-question in each
// mode, of the clock at three points, and of the end dialog with the next-mode card; the true-or-false name
// is drawn in Arabic, Japanese and Russian too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "EducationFixture.h"
#include "engine/core/TextUtil.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/Education/Timer.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-education.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-menu.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::centreX;
using test::centreY;

using Rgb = std::array<int, 3>;

class Screen {
 public:
  Screen(test::GameFixture& f, std::unique_ptr<eng::GlRenderer> gl) : f_(f), gl_(std::move(gl)) {
    out_ = std::string(TEST_OUTPUT) + "/education";
    std::filesystem::create_directories(out_);
  }
  explicit operator bool() const { return bool(gl_); }
  void capture(const std::string& name) {
    gl_->render(f_.engine->stage(), f_.engine->screen(), f_.engine->config().backgroundColor);
    EXPECT_TRUE(gl_->capturePng(out_ + "/" + name));
    px_ = gl_->readPixels(w_, h_);
    k_ = float(w_) / f_.engine->screen().actualWidth();
    ASSERT_FALSE(px_.empty());
  }
  Rgb at(float x, float y) const {
    const int px = std::clamp(int(x * k_), 0, w_ - 1), py = std::clamp(int(y * k_), 0, h_ - 1);
    const size_t i = (size_t(py) * size_t(w_) + size_t(px)) * 4;
    return {px_[i], px_[i + 1], px_[i + 2]};
  }
  // Share of the pixels in a box that pass a test.
  template <class Pred>
  double share(const eng::Bounds& b, Pred pred) const {
    int n = 0, yes = 0;
    for (float y = b.yMin + 0.5f; y < b.yMax; y += 1)
      for (float x = b.xMin + 0.5f; x < b.xMax; x += 1) {
        ++n;
        yes += pred(at(x, y));
      }
    return n ? double(yes) / n : 0;
  }

 private:
  test::GameFixture& f_;
  std::unique_ptr<eng::GlRenderer> gl_;
  std::string out_;
  std::vector<uint8_t> px_;
  int w_ = 0, h_ = 0;
  float k_ = 1;
};

bool white(const Rgb& c) {
  return c[0] > 225 && c[1] > 225 && c[2] > 225;
}
bool reddish(const Rgb& c) {
  return c[0] > 180 && c[0] - c[1] > 50 && c[0] - c[2] > 50;
}
bool colourful(const Rgb& c) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 50;
}

class Child {
 public:
  explicit Child(test::GameFixture& f) : f_(f) {}
  SceneEducation* scene() {
    return dynamic_cast<SceneEducation*>(f_.engine->scenes().scene(SceneEducation::kName));
  }
  Education& game() { return *scene()->game(); }
  void tapOn(const eng::DisplayObject& o) { f_.tapOn(o); }
  void wait(double ms) { f_.advance(ms); }

  // A finger taking an object and moving it, a frame per step, then lifting.
  void drag(const eng::DisplayObject& o, float x, float y) {
    auto& e = *f_.engine;
    const float x0 = centreX(o), y0 = centreY(o);
    e.touch(eng::TouchPhase::Began, x0, y0);
    for (int i = 1; i <= 8; ++i) {
      wait(e.frameMs());
      e.touch(eng::TouchPhase::Moved, x0 + (x - x0) * float(i) / 8, y0 + (y - y0) * float(i) / 8);
    }
    e.touch(eng::TouchPhase::Ended, x, y);
  }
  // The question in and still, not answered yet.
  bool ready() {
    Education& g = game();
    if (g.isTimeUp()) return false;
    if (g.mode() == EduMode::TrueFalse) {
      const auto& q = g.trueFalse();
      return q && q != answered_ && q->falseButton()->alpha == 1;
    }
    if (!g.board() || !g.question() || g.board()->tiles().empty()) return false;
    const auto& last = g.board()->tiles().back();
    return last->alpha == 1 && last->y == last->oy && g.question()->getTarget()->isVisible &&
           !g.question()->isPulsing();
  }
  bool waitForQuestion() {
    for (int i = 0; i < 80 && !ready(); ++i) wait(50);
    return ready();
  }
  // One answer: every fourth one wrong first, as a child tries before finding the right one.
  void answer() {
    if (!waitForQuestion()) return;
    Education& g = game();
    const bool wrongFirst = ++tries_ % 4 == 0;
    if (g.mode() == EduMode::TrueFalse) {
      const auto q = g.trueFalse();
      if (wrongFirst) {
        tapOn(q->trueIsRight() ? *q->falseButton() : *q->trueButton());
        ++wrong_;
        wait(1100);
      }
      tapOn(q->trueIsRight() ? *q->trueButton() : *q->falseButton());
      answered_ = q;
      return;
    }
    const auto& target = *g.question()->getTarget();
    const auto& tiles = g.board()->tiles();
    const auto asked = std::find_if(tiles.begin(), tiles.end(),
                                    [&](const auto& t) { return t->name.name == g.question()->name.name; });
    if (wrongFirst) {
      const auto other = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t != *asked; });
      drag(**other, centreX(target), centreY(target));
      ++wrong_;
      wait(400);
    }
    drag(**asked, centreX(target), centreY(target));
  }
  // Answers until `right` are right, then waits for the end dialog.
  void playTo(int right) {
    while (!game().isTimeUp()) {
      if (game().rightAnswers() < right)
        answer();
      else
        wait(500);
    }
    for (int i = 0; i < 200 && !scene()->gameOver(); ++i) wait(50);
  }
  int wrongAnswers() const { return wrong_; }

 private:
  test::GameFixture& f_;
  std::shared_ptr<TrueFalse> answered_;
  int tries_ = 0, wrong_ = 0;
};

TEST(EduPlay, FromTheMenusBalloonsAGameOfEachModeWithTheNextModeCardReplayAndHome) {
  test::GameOptions o;
  o.realFonts = true;
  test::GameFixture f(o);
  registerScenes(*f.g);
  f.start();
  f.engine->random().seed(2027);
  Screen screen(f, f.offscreenRenderer());
  if (!screen) GTEST_SKIP() << "no GL ES 3 context";
  auto& scenes = f.engine->scenes();
  const auto& s = f.engine->screen();
  Child child(f);

  auto openFromMenu = [&] {
    auto* menu = dynamic_cast<SceneMenu*>(scenes.scene("Scenes.scene-menu"));
    ASSERT_TRUE(menu);
    menu->pager()->jumpToSlide(*menu->globals().BaloonsIconIndex, 0);
    f.advance(2500);
    ASSERT_TRUE(menu->balloonsIcon());
    child.tapOn(*menu->balloonsIcon());
    f.advance(800);
    ASSERT_EQ(scenes.currentName(), SceneEducation::kName);
  };
  f.advance(1500);
  auto* landing = dynamic_cast<SceneLanding*>(scenes.scene("Scenes.scene-landing"));
  ASSERT_TRUE(landing);
  child.tapOn(*landing->playButton());
  f.advance(1500);
  ASSERT_EQ(scenes.currentName(), "Scenes.scene-menu");
  openFromMenu();
  ASSERT_EQ(child.game().mode(), EduMode::Image) << "nothing stored yet";

  // The silhouette mode, with the clock looked at three times on the way.
  {
    Education& g = child.game();
    for (int i = 0; i < 2; ++i) child.answer();
    ASSERT_TRUE(child.waitForQuestion());
    screen.capture("silhouette-question.png");
    // A whole white shape on the blue box: where the box is not blue it is white, and there is plenty.
    const auto sil = g.question()->silhouette()->contentBounds();
    EXPECT_GT(screen.share(sil, white), 0.25) << "a white shape";
    EXPECT_LT(screen.share(sil, [](const Rgb& c) { return !white(c) && c[2] < c[0] + 30; }), 0.02)
        << "nothing but white and the box";
    for (const auto& t : g.board()->tiles()) {
      const auto b = t->contentBounds();
      EXPECT_GE(b.xMin, 0);
      EXPECT_LE(b.xMax, s.actualWidth());
      EXPECT_LE(b.yMax, s.actualHeight());
      EXPECT_GT(screen.share(b, colourful), 0.05) << t->name.name << " drawn on its card";
    }
    const auto clockAt = [&](double atMs, const std::string& name, float p) {
      while (f.engine->nowMs() - g.startTime() < atMs) child.answer();
      screen.capture(name);
      const auto& clock = *g.clock();
      const auto face = clock.face()->contentBounds();
      const float cx = (face.xMin + face.xMax) / 2, cy = (face.yMin + face.yMax) / 2;
      // The sector runs clockwise from twelve o'clock to the hand, inside the white dial.
      const auto right = screen.at(cx + 14, cy + 4), left = screen.at(cx - 14, cy + 4);
      EXPECT_EQ(reddish(right), p > 0.5f) << name;
      EXPECT_EQ(reddish(left), p > 0.9f) << name;
      EXPECT_TRUE(reddish(screen.at(cx + 4, cy - 14))) << name << " just right of twelve";
      EXPECT_FALSE(reddish(screen.at(cx, cy + 40))) << "nothing below the clock face";
    };
    clockAt(3000, "clock-full.png", 0.96f);
    clockAt(40'000, "clock-half.png", 0.55f);
    clockAt(78'000, "clock-low.png", 0.13f);
    child.playTo(999);
    ASSERT_TRUE(child.scene()->gameOver());
    EXPECT_GT(g.rightAnswers(), 14);
    EXPECT_EQ(child.scene()->gameOver()->stars(), eduStars(EduMode::Image, g.rightAnswers()));
    f.advance(3700);
    screen.capture("end-dialog-next-mode.png");
    const auto& next = *child.scene()->nextButton();
    const auto nb = next.contentBounds();
    EXPECT_LE(nb.xMax, s.actualWidth());
    EXPECT_GT(screen.share(nb, colourful), 0.3) << "the card drawn whole";
    const auto& dialog = *child.scene()->gameOver();
    for (int i = 0; i < dialog.stars(); ++i) {
      const auto c =
          screen.at(centreX(*dialog.slots()[size_t(i)].full), centreY(*dialog.slots()[size_t(i)].full));
      EXPECT_GT(c[0], 190) << "a gold star";
      EXPECT_LT(c[2], 130);
    }
    child.tapOn(next);
    f.advance(3000);
  }

  // The sound mode, played twice through Replay, the second time with few answers.
  for (const int right : {999, 6}) {
    SCOPED_TRACE(right);
    ASSERT_EQ(scenes.currentName(), SceneEducation::kName);
    Education& g = child.game();
    ASSERT_EQ(g.mode(), EduMode::Sound);
    child.answer();
    ASSERT_TRUE(child.waitForQuestion());
    if (right > 100) {
      screen.capture("sound-question.png");
      const auto icon = g.question()->soundIcon()->contentBounds();
      EXPECT_GT(screen.share(icon, white), 0.2) << "the white speaker on the box";
    }
    child.playTo(right);
    ASSERT_TRUE(child.scene()->gameOver());
    if (right < 100) {
      EXPECT_EQ(g.rightAnswers(), right);
    }
    EXPECT_EQ(child.scene()->gameOver()->stars(), eduStars(EduMode::Sound, g.rightAnswers()));
    f.advance(2500);
    child.tapOn(*child.scene()->gameOver()->button(right > 100 ? "Replay" : "Home"));
    f.advance(3000);
  }

  // Home, and a later visit from the menu plays the mode after the one just played.
  ASSERT_EQ(scenes.currentName(), "Scenes.scene-menu");
  openFromMenu();
  {
    Education& g = child.game();
    ASSERT_EQ(g.mode(), EduMode::TrueFalse);
    child.answer();
    ASSERT_TRUE(child.waitForQuestion());
    screen.capture("true-false-question.png");
    const auto& q = *g.trueFalse();
    for (const auto& b : {q.trueButton(), q.falseButton()}) {
      const auto bb = b->contentBounds();
      EXPECT_GE(bb.yMin, 0);
      EXPECT_LE(bb.yMax, s.actualHeight()) << "the buttons whole on the screen";
      EXPECT_GT(screen.share(bb, colourful), 0.3);
    }
    const auto text = q.text()->contentBounds();
    EXPECT_GT(screen.share(text, [](const Rgb& c) { return c[0] + c[1] + c[2] < 150; }), 0.05)
        << "the name drawn";
    child.playTo(999);
    EXPECT_GT(g.rightAnswers(), eduGoal(EduMode::TrueFalse)) << "quick answers fill the bar";
    EXPECT_EQ(child.scene()->gameOver()->stars(), 3);
  }
  EXPECT_GT(child.wrongAnswers(), 10);
  f.back();
  f.advance(800);
  EXPECT_EQ(scenes.currentName(), "Scenes.scene-menu");
  EXPECT_TRUE(f.console().faults().empty()) << f.console().faults().front();
}

TEST(EduPlay, TheTrueOrFalseNameInArabicJapaneseAndRussian) {
  for (const std::string language : {"Arabic", "Japanese", "Russian"}) {
    SCOPED_TRACE(language);
    test::GameOptions o;
    o.realFonts = true;
    o.stored["language"] = language;
    o.stored["edu_modeIndex"] = 3;
    test::GameFixture f(o);
    registerScenes(*f.g);
    f.start();
    Screen screen(f, f.offscreenRenderer());
    if (!screen) GTEST_SKIP() << "no GL ES 3 context";
    f.engine->scenes().gotoScene(SceneEducation::kName);
    f.advance(1500);
    auto* scene = dynamic_cast<SceneEducation*>(f.engine->scenes().scene(SceneEducation::kName));
    ASSERT_TRUE(scene && scene->game()->trueFalse());
    const auto& q = *scene->game()->trueFalse();
    const auto text = f.g->localization->get(eng::toLower(q.shownName()));
    ASSERT_TRUE(text);
    EXPECT_EQ(q.caption(), *text);
    screen.capture("true-false-" + language + ".png");
    const auto b = q.text()->contentBounds();
    EXPECT_GT(b.width(), 20);
    EXPECT_GE(b.xMin, 0);
    EXPECT_LE(b.xMax, f.engine->screen().actualWidth());
    EXPECT_GT(screen.share(b, [](const Rgb& c) { return c[0] + c[1] + c[2] < 150; }), 0.05) << "glyphs drawn";
    EXPECT_TRUE(f.console().faults().empty());
  }
}

}  // namespace
}  // namespace game
