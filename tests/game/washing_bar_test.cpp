// The washing game's bar (the fill and icon riding to a share, 100 % celebrated once per icon), its
// backdrop fitted to every screen shape, and the accessories step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "game/Classes/Games/Cleaning/Accessories.h"
#include "game/Classes/Games/Cleaning/Background.h"
#include "game/Classes/Games/Cleaning/Cleaning.h"
#include "game/Classes/Games/Cleaning/ProgressIndicator.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {
namespace {

using cleaning::ProgressIndicator;

struct BarKit : test::KitFixture {
  BarKit() : KitFixture(test::GameFixture::defaultRes()) {
    g().sound_controls->prepare_effect_local(cleaning::Cleaning::effects());
  }
  std::shared_ptr<ProgressIndicator> bar() {
    auto b = ProgressIndicator::construct(g());
    view()->insert(b);
    b->x = 40;
    b->y = 15;
    return b;
  }
  void settle() { f.advance(ProgressIndicator::kMoveMs + e().frameMs()); }
};

TEST(WashingBar, BuiltEmptyOfAnIconWithItsBoxAHundredWide) {
  BarKit k;
  auto b = k.bar();
  ASSERT_TRUE(b->base() && b->fill() && b->target() && b->clip());
  EXPECT_FLOAT_EQ(b->clip()->width(), 100);
  EXPECT_FLOAT_EQ(b->clip()->x, 1.5f);
  EXPECT_FLOAT_EQ(b->clip()->y, 1.5f);
  EXPECT_FLOAT_EQ(b->target()->x, 296) << "on the bar's right end";
  EXPECT_FALSE(b->icon());
  // No icon yet: nothing moves, nothing is celebrated.
  b->setPC(1);
  k.settle();
  EXPECT_FLOAT_EQ(b->clip()->width(), 100);
  EXPECT_EQ(k.countPlayed("Star"), 0u);
}

TEST(WashingBar, TheFillAndTheIconRideToTheShareAndOneHundredIsCelebratedOncePerIcon) {
  BarKit k;
  auto b = k.bar();
  b->setIcon("bar-blow");
  const auto icon = b->icon();
  ASSERT_TRUE(icon);
  EXPECT_NEAR(icon->contentBounds().xMax, b->clip()->contentBounds().xMax, 1e-3)
      << "its right edge on the head";
  EXPECT_NEAR(icon->contentBounds().yMin, b->base()->contentBounds().yMin - 10, 1e-3);

  // 0 right after the icon: the fill shrinks to nothing and the icon slides to the left end.
  b->setPC(0);
  k.settle();
  EXPECT_FLOAT_EQ(b->clip()->width(), 0);
  EXPECT_FLOAT_EQ(icon->x, 0);
  for (const double p : {0.25, 0.5, 0.875}) {
    b->setPC(p);
    k.f.advance(50);
    EXPECT_GT(b->clip()->width(), 0);
    k.settle();
    EXPECT_NEAR(b->clip()->width(), 296 * p, 1e-3);
    EXPECT_NEAR(icon->x, 296 * p, 1e-3);
    // The fill stays on the box's left edge while the box grows.
    EXPECT_NEAR(b->fill()->contentBounds().xMin, b->clip()->contentBounds().xMin, 1e-3);
  }
  EXPECT_EQ(k.countPlayed("Star"), 0u);

  const size_t children = b->childCount();
  b->setPC(1);
  b->setPC(1);
  EXPECT_EQ(k.countPlayed("Star"), 1u);
  EXPECT_EQ(b->childCount(), children + 1) << "one burst of stars";
  EXPECT_TRUE(b->celebrated());
  k.f.advance(200 + 400);
  EXPECT_NEAR(icon->xScale, 2, 0.05f) << "the icon swells";
  k.f.advance(450);
  EXPECT_NEAR(icon->xScale, 1, 1e-3);
  EXPECT_FLOAT_EQ(b->clip()->width(), 296);

  // A new icon may be celebrated again.
  b->setIcon("bar-sponge");
  EXPECT_TRUE(icon->isRemoved());
  EXPECT_FALSE(b->celebrated());
  b->setPC(0);
  b->setPC(1);
  EXPECT_EQ(k.countPlayed("Star"), 2u);

  b->hide();
  k.f.advance(ProgressIndicator::kHideMs + k.e().frameMs());
  EXPECT_FLOAT_EQ(b->alpha, 0);
}

// The backdrop stands on the bottom edge, centred, and covers the whole screen whatever its shape; below
// 1.7 it fits the height, from 1.7 the width (where the width alone would leave the top bare, it fits the
// height instead).
TEST(WashingBackdrop, CoversEveryScreenShape) {
  const struct {
    int w, h;
    bool toHeight;
  } cases[] = {{1024, 768, true},   {960, 640, true},    {1690, 1000, true},  {1700, 1000, true},
               {1730, 1000, false}, {1920, 1080, false}, {2000, 1000, false}, {2400, 1080, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    test::GameOptions o;
    o.pixelWidth = c.w;
    o.pixelHeight = c.h;
    test::GameFixture f(o);
    f.start();
    const auto& s = f.engine->screen();
    const float W = s.actualWidth(), H = s.actualHeight();
    auto bg = cleaning::Background::construct(*f.g, 6);
    ASSERT_TRUE(bg->picture());
    const auto b = bg->picture()->contentBounds();
    EXPECT_LE(b.xMin, 0.01f);
    EXPECT_GE(b.xMax, W - 0.01f);
    EXPECT_LE(b.yMin, 0.01f);
    EXPECT_NEAR(b.yMax, H, 0.01f) << "standing on the bottom edge";
    EXPECT_NEAR((b.xMin + b.xMax) / 2, W / 2, 0.01f);
    if (c.toHeight)
      EXPECT_NEAR(b.height(), H, 0.01f);
    else
      EXPECT_NEAR(b.width(), W, 0.01f);
  }
  // The rule on its own, at the two ratios either side of 1.7 on a 340-unit-high screen.
  EXPECT_FLOAT_EQ(cleaning::backdropScale(1.69, 575, 340), 340.f / 768);
  EXPECT_FLOAT_EQ(cleaning::backdropScale(1.7, 578, 340), 340.f / 768) << "the width's fit would be short";
  EXPECT_FLOAT_EQ(cleaning::backdropScale(1.78, 605, 340), 605.f / 1324);
}

TEST(WashingBackdrop, TheSlideComesFromTheAnimalsTheme) {
  test::KitFixture k(test::GameFixture::defaultRes());
  const struct {
    const char* animal;
    std::set<int> slides;
  } cases[] = {{"Gorilla", {1, 2, 4}}, {"Zebra", {6, 7}}, {"Hedgehog", {8, 9}}, {"Yak", {8, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.animal);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
      seen.insert(cleaning::Cleaning::slideFor(k.g(), k.g().getAnimalTheme(c.animal)));
    EXPECT_EQ(seen, c.slides);
  }
  EXPECT_EQ(cleaning::Cleaning::slideFor(k.g(), "aquatic"), 1);
  EXPECT_EQ(cleaning::Background::construct(k.g(), 12)->slide(), 1);
  EXPECT_TRUE(k.e().console().contains("FAULT: Washing: no menu slide 12"));
}

// Three accessories handed out one at a time; one let go elsewhere goes back home, one brought within
// 10 units of its silhouette snaps onto it with stars, and after the third comes the end.
TEST(Accessories, HandsOutThreeAccessoriesAndEnds) {
  BarKit k;
  auto a = cleaning::Accessories::construct(k.g());
  k.view()->insert(a);
  int ends = 0;
  a->addEventListener(cleaning::Accessories::kEnd, [&](const eng::Event&) { return ++ends, false; });
  const auto& s = k.e().screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  ASSERT_EQ(a->items().size(), 3u);
  const std::vector<std::string> order = {"uacc1", "uacc3", "uacc2"};
  const float targets[3][2] = {{406, 328}, {407, 253}, {334, 97}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a->items()[i].frame, order[i]);
    EXPECT_NEAR(a->items()[i].targetX, targets[i][0] / 864 * W, 1e-3);
    EXPECT_NEAR(a->items()[i].targetY, targets[i][1] / 486 * H, 1e-3);
    EXPECT_FLOAT_EQ(a->items()[i].silhouette->alpha, 0);
    EXPECT_FLOAT_EQ(a->items()[i].silhouette->fill.r, 0) << "black";
  }
  EXPECT_EQ(a->handedOut(), 1);
  EXPECT_EQ(k.countPlayed("circle-come"), 1u);
  k.f.advance(1000);
  EXPECT_NEAR(a->panel()->x, a->panelRestX(), 1e-3) << "the panel has come in";

  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(order[i]);
    const auto& it = a->items()[i];
    ASSERT_TRUE(it.image->isVisible);
    EXPECT_NEAR(it.image->xScale, 1.5f, 1e-3);
    EXPECT_NEAR(it.image->x, it.homeX, 1e-3);
    // Dropped on the way: back home, its silhouette still showing.
    k.e().touch(eng::TouchPhase::Began, it.image->x, it.image->y);
    EXPECT_FLOAT_EQ(it.silhouette->alpha, 0.5f);
    k.e().touch(eng::TouchPhase::Moved, (it.homeX + it.targetX) / 2, (it.homeY + it.targetY) / 2);
    k.e().touch(eng::TouchPhase::Ended, (it.homeX + it.targetX) / 2, (it.homeY + it.targetY) / 2);
    k.f.advance(400);
    EXPECT_NEAR(it.image->x, it.homeX, 1e-3);
    EXPECT_FALSE(it.placed);
    EXPECT_EQ(k.countPlayed("piece-wrong-back-spring2"), i + 1) << "wrong";
    // Within 10 units of its place: it snaps on, and the next comes a second later.
    k.e().touch(eng::TouchPhase::Began, it.image->x, it.image->y);
    k.e().touch(eng::TouchPhase::Moved, it.targetX + 9, it.targetY);
    EXPECT_TRUE(it.placed);
    EXPECT_FLOAT_EQ(it.image->x, it.targetX);
    EXPECT_FLOAT_EQ(it.silhouette->alpha, 0);
    k.e().touch(eng::TouchPhase::Moved, it.targetX + 60, it.targetY);
    k.e().touch(eng::TouchPhase::Ended, it.targetX + 60, it.targetY);
    EXPECT_FLOAT_EQ(it.image->x, it.targetX) << "placed, it takes no more touches";
    k.f.advance(400);
    EXPECT_NEAR(it.image->xScale, 1, 1e-3);
    EXPECT_EQ(a->handedOut(), static_cast<int>(i) + 1);
    k.f.advance(1100 + 1000);
  }
  EXPECT_EQ(a->handedOut(), 4);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(k.countPlayed("wood-click"), 3u) << "click";
}

}  // namespace
}  // namespace game
