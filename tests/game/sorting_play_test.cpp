// The sorting game played as a child plays it, on the real renderer: the scene opened by its name, two whole
// sets sorted by dragging each tile onto its habitat, with a few wrong drops and a tile let go on neither.
// Frames are captured with a set in play and icons in both columns, under the first set's smiley, and as the
// next set comes in, on a narrow and on a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "SortingChild.h"
#include "engine/render/GlRenderer.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::centreOf;
using Child = test::SortingChild;

struct Shot {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  float k = 1;  // pixels per content unit
  std::array<int, 3> at(float x, float y) const {
    const size_t i = (size_t(std::clamp(y * k, 0.f, float(h - 1))) * size_t(w) +
                      size_t(std::clamp(x * k, 0.f, float(w - 1)))) *
                     4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // How many sampled points of a box differ from the colour at `ref` by more than `tol`.
  int differing(const eng::Bounds& b, std::array<int, 3> ref, int tol = 40) const {
    int n = 0;
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j) {
        const auto p = at(b.xMin + b.width() * float(i) / 8, b.yMin + b.height() * float(j) / 8);
        n += std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > tol;
      }
    return n;
  }
};

class SortingPlay : public ::testing::TestWithParam<std::array<int, 2>> {};

TEST_P(SortingPlay, TwoSetsSortedByDraggingWithTheirCelebrationAndTheNextSetComingIn) {
  const auto [pw, ph] = GetParam();
  test::GameOptions o;
  o.pixelWidth = pw;
  o.pixelHeight = ph;
  test::GameFixture f(o);
  registerScenes(*f.g);
  f.start();
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  f.advance(500);
  f.engine->random().seed(515);
  ASSERT_TRUE(openSceneByName(*f.g, SceneSorting::kName));
  f.advance(20);
  Child child(f);
  ASSERT_TRUE(child.scene());

  const std::string out =
      std::string(TEST_OUTPUT) + "/sorting/" + std::to_string(pw) + "x" + std::to_string(ph);
  std::filesystem::create_directories(out);
  auto capture = [&](const std::string& name) {
    gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(out + "/" + name));
    Shot s;
    s.px = gl->readPixels(s.w, s.h);
    s.k = float(f.engine->screen().pixelWidth()) / f.engine->screen().actualWidth();
    return s;
  };
  const auto& screen = f.engine->screen();
  const float W = screen.contentWidth(), H = screen.contentHeight();

  // The first set, until both columns hold icons.
  int turn = 0;
  Sorting* first = &child.set();
  while (first->left()->column->childCount() < 4 || first->right()->column->childCount() < 4) {
    ASSERT_TRUE(child.waitForTile());
    child.sortOne(turn++);
    ASSERT_LT(turn, 12);
  }
  // A right drop: the tile's stars, the habitat's flash and the icon's stars.
  ASSERT_TRUE(child.waitForTile());
  const ImagePanel& lit = child.habitat();
  child.sortOne(1);
  f.advance(700);
  {
    const Shot s = capture("right-drop.png");
    const auto b = lit.picture->contentBounds();
    EXPECT_GT(lit.flash->alpha, 0.3f);
    EXPECT_GT(s.differing(b, s.at(b.xMin + 2, b.yMin + 2), 30), 10);
  }
  ++turn;
  ASSERT_TRUE(child.waitForTile());
  f.advance(300);
  {
    const Shot s = capture("set-in-play.png");
    ASSERT_FALSE(s.px.empty());
    const auto background = s.at(W / 2, H * 0.55f);
    for (const auto& p : {first->left(), first->right()}) {
      SCOPED_TRACE(p->name);
      const auto pic = p->picture->contentBounds();
      EXPECT_GT(s.differing(pic, background), 30) << "the habitat is drawn";
      // The icons are drawn where they stand, inside the screen, over the holder's edge.
      for (const auto& c : p->column->children()) {
        auto icon = std::dynamic_pointer_cast<eng::Image>(c);
        if (!icon) continue;
        const auto b = icon->contentBounds();
        EXPECT_GE(b.xMin, 0);
        EXPECT_LE(b.xMax, W);
        EXPECT_LE(b.yMax, H);
        EXPECT_GT(s.differing(b, s.at(b.xMin - 1, b.yMin - 1), 60), 8)
            << "an icon at " << b.xMin << "," << b.yMin;
      }
    }
    const auto t = child.set().tile()->contentBounds();
    EXPECT_GT(s.differing(t, background), 30) << "the tile is drawn";
  }

  // The rest of the first set, then its smiley.
  const double last = child.finishSet(turn);
  f.advance(last + 2000 + 1000 - f.engine->nowMs());
  ASSERT_TRUE(child.scene()->smiley());
  {
    const Shot s = capture("first-set-smiley.png");
    const auto mid =
        s.at(screen.originX() + screen.viewableWidth() / 2, screen.originY() + screen.viewableHeight() / 2);
    EXPECT_GT(mid[0], 180) << "the smiley's yellow in the middle";
    EXPECT_GT(mid[1], 140);
    EXPECT_LT(mid[2], 120);
  }

  // The next set: panels coming in, then its first tile.
  f.advance(last + 5500 - f.engine->nowMs());
  ASSERT_NE(&child.set(), first);
  {
    const Shot s = capture("next-set-coming.png");
    const auto& l = child.set().left();
    EXPECT_GT(l->alpha, 0.2f);
    EXPECT_LT(l->y, Sorting::kTop) << "on its way down";
    const auto background = s.at(W / 2, H * 0.55f);
    EXPECT_GT(s.differing(l->picture->contentBounds(), background), 20) << "the left panel is showing";
  }
  child.finishSet(turn);
  EXPECT_GE(child.scene()->sets(), 2);
  f.advance(7000);
  EXPECT_EQ(child.scene()->sets(), 3) << "one set after another";
  ASSERT_TRUE(child.waitForTile());
  capture("third-set.png");
  f.back();
  f.advance(800);
  EXPECT_EQ(f.engine->scenes().currentName(), "Scenes.scene-menu");
}

INSTANTIATE_TEST_SUITE_P(Screens, SortingPlay,
                         ::testing::Values(std::array<int, 2>{960, 640}, std::array<int, 2>{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param[0]) + "x" + std::to_string(info.param[1]);
                         });

}  // namespace
}  // namespace game
