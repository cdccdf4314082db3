// The carousel: the first order and layout, turns by swipes and by the side strips, selection of the
// middle item, setSelected, the dots, dispose and a second carousel replacing the first, and one frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "KitFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Game.h"
#include "game/common/comp_carousel.h"

namespace game {
namespace {

using test::GameFixture;
using test::KitFixture;

// Builds a carousel of n items inside a running game and drives it with raw touches, while
// counters record which items spin and which are selected. The tests read two things at different
// times: the order and the middle item change as soon as a touch ends, but sizes and spins are
// checked only after settle() has let the movement finish. Items are numbered from 1 and placed
// around the middle, so item 1 starts there. Its callbacks hold a pointer to this object, so it
// must stay where it was built.
struct Row : KitFixture {
  // Plain coloured rectangles, or cards with an icon to look at.
  explicit Row(size_t n = 5, bool cards = false) : KitFixture(GameFixture::defaultRes()) {
    // One slot more than there are items, because they count from 1. It has to be ready before the
    // carousel exists, since the first middle item spins without any touch.
    spins.assign(n + 1, 0);
    std::vector<CarouselItem> items;
    static const char* icons[] = {"balloons", "memoryIcon", "showerIcon"};
    for (size_t i = 1; i <= n; ++i) {
      auto& d = e().display();
      eng::ObjectPtr item;
      // Each item gets its own colour so that a picture can tell them apart: item 2 has red 0.4
      // and blue 0.7, the values read back in the picture test.
      const eng::Color colour{0.2f * static_cast<float>(i), 0.5f, 1.0f - 0.15f * static_cast<float>(i), 1};
      if (cards) {
        auto card = d.makeGroup(nullptr);
        auto back = d.makeRoundedRect(card.get(), 50, 40, 100, 80, 12);
        back->fill = colour;
        // The remainder chooses the icon: item 1 gets index 1, item 2 index 2, item 3 index 0.
        d.makeImage(card.get(), std::string("Assets/Images/Puzzles/") + icons[i % 3] + ".png", 56, 56)
            ->translate(50, 40);
        item = card;
      } else {
        auto r = d.makeRect(nullptr, 0, 0, 100, 80);
        // Puts the origin at the top left corner, as in the cards, whose back is centred at 50, 40
        // and so also spans 0 to 100 and 0 to 80. The layout checks rely on that origin.
        r->anchorX = r->anchorY = 0;
        r->fill = colour;
        item = r;
      }
      items.push_back({item, [this, i] { ++spins[i]; }});
    }
    c = comp_carousel::construct(g(), items);
    // The owner's place: the screen's horizontal middle, the touch surface over the whole screen.
    c->x = e().screen().actualWidth() / 2;
    c->y = 43;
    c->addEventListener("onThemeSelection", [this](const eng::Event& ev) {
      selected.push_back(ev["selection"].asInt());
      return true;
    });
    settle();
  }
  // Long enough for a turn's movement to end; positions and scales are compared only after it.
  void settle() { f.advance(800); }
  std::vector<int> order() const {
    std::vector<int> out;
    for (const auto& it : c->order()) out.push_back(it.index);
    return out;
  }
  int middle() const { return c->middleItem()->index; }
  // One move to the halfway point and then the end, with no time passing in between. From 240 to
  // 210 the move is reported at 225.
  void touch(float x0, float x1, float y) {
    e().touch(eng::TouchPhase::Began, x0, y);
    e().touch(eng::TouchPhase::Moved, (x0 + x1) / 2, y);
    e().touch(eng::TouchPhase::Ended, x1, y);
  }
  // On the surface below the items and away from the strips.
  void swipe(float dx) { touch(240, 240 + dx, 300); }

  std::shared_ptr<Carousel> c;
  std::vector<int> spins, selected;
};

TEST(Carousel, FiveItemsStartWithItemOneInTheMiddleAndTheRestScaledByTheirDistance) {
  Row k;
  EXPECT_EQ(k.c->middlePosition(), 3u);
  EXPECT_EQ(k.order(), (std::vector<int>{4, 5, 1, 2, 3}));
  EXPECT_EQ(k.spins[1], 1) << "the first middle item spins";
  // The distance between neighbouring items on this aspect, which the next line makes sure of.
  const float step = k.e().screen().actualHeight() / 1.3f;  // a wide screen
  ASSERT_EQ(k.g().aspect, "wi");
  // The scale is 1.2 less the distance divided by 1.5, but not below 0.1. One place away gives
  // about 0.533; two places away would give about -0.133, so 0.1 is used.
  const struct {
    int item;
    float offset, scale;
  } expect[] = {{4, -2, 0.1f}, {5, -1, 1.2f - 1 / 1.5f}, {1, 0, 1.2f}, {2, 1, 1.2f - 1 / 1.5f}, {3, 2, 0.1f}};
  for (const auto& x : expect) {
    SCOPED_TRACE(x.item);
    // Offsets run from -2 to 2, so adding 2 gives the index from 0 to 4.
    const auto& obj = *k.c->order()[static_cast<size_t>(x.offset + 2)].object;
    EXPECT_NEAR(obj.xScale, x.scale, 1e-4);
    EXPECT_NEAR(obj.yScale, x.scale, 1e-4);
    // x is the item's left edge, so half its scaled width is taken off: the middle item stands at
    // -60. In y the same idea keeps the items centred on one line: (80 - 96) / 2 is -8 for the
    // middle one.
    EXPECT_NEAR(obj.x, x.offset * step - 100 * x.scale / 2, 1e-3);
    EXPECT_NEAR(obj.y, (80 - 80 * x.scale) / 2, 1e-3);
    EXPECT_FLOAT_EQ(obj.alpha, 1);
  }
  // The rightmost item lies deepest; the middle item above the touch surface.
  auto depth = [&](int item) { return k.c->indexOf(k.c->order()[static_cast<size_t>(item)].object.get()); };
  // The argument is a place in the row counted from 0, not an item number. A higher child index
  // lies further in front.
  EXPECT_LT(depth(4), depth(3));
  EXPECT_LT(depth(3), depth(0));
  EXPECT_GT(depth(2), k.c->indexOf(k.c->action_rect.get()));
  const auto a = k.c->action_rect->contentBounds();
  EXPECT_FLOAT_EQ(a.xMin, 0);
  EXPECT_FLOAT_EQ(a.yMin, 0);
  EXPECT_FLOAT_EQ(a.width(), k.e().screen().actualWidth());
}

TEST(Carousel, FourItemsStandAroundTheSecondPosition) {
  // An even count has no true middle, so the lower of the two central positions is used.
  Row k(4);
  EXPECT_EQ(k.c->middlePosition(), 2u);
  EXPECT_EQ(k.order(), (std::vector<int>{4, 1, 2, 3}));
  EXPECT_EQ(k.middle(), 1);
}

struct SwipeCase {
  float dx;
  int middle;
};

TEST(Carousel, ASwipeOfMoreThanFiveUnitsTurnsTheRowWithItsSound) {
  // Five units either way do nothing and six turn the row. Longer swipes still turn it by one
  // place only: 200 units bring item 5, just as 6 do.
  for (const SwipeCase c : {SwipeCase{-5, 1}, SwipeCase{5, 1}, SwipeCase{-6, 2}, SwipeCase{6, 5},
                            SwipeCase{-120, 2}, SwipeCase{200, 5}}) {
    SCOPED_TRACE(c.dx);
    Row k;
    k.swipe(c.dx);
    EXPECT_EQ(k.middle(), c.middle);
    EXPECT_EQ(k.countPlayed("home-box-slide"), c.middle == 1 ? 0u : 1u);
    k.settle();
    // Item 1 already spun when the carousel was built, so its counter says nothing about the
    // swipe.
    if (c.middle != 1) {
      EXPECT_EQ(k.spins[static_cast<size_t>(c.middle)], 1);
    }
    EXPECT_NEAR(k.c->middleItem()->object->xScale, 1.2f, 1e-4);
    // A finished touch must release the focus, or later touches would keep going to the carousel.
    EXPECT_FALSE(k.e().input().focus());
  }
}

struct TapCase {
  const char* what;
  float dx;
  std::vector<int> selected;
  int middle;
};

TEST(Carousel, ATapOnTheMiddleItemSelectsItUpToTenUnitsOfMovement) {
  // On the item itself the limit is wider than on the bare surface, where 6 units already turn the
  // row. Movement up to 10 is still a tap; from 11 on it turns the row and selects nothing.
  const TapCase cases[] = {{"still", 0, {1}, 1},
                           {"10 units", 10, {1}, 1},
                           {"11 units is a swipe", 11, {}, 5},
                           {"-11 units is a swipe", -11, {}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Row k;
    auto [x, y] = test::centreOf(*k.c->middleItem()->object);
    k.touch(x, x + c.dx, y);
    EXPECT_EQ(k.selected, c.selected);
    EXPECT_EQ(k.middle(), c.middle);
  }
}

TEST(Carousel, TheSideStripsBringTheNeighbourOfTheirSideToTheMiddle) {
  Row k;
  auto [rx, ry] = test::centreOf(*k.c->right_action_rect);
  EXPECT_FLOAT_EQ(k.c->right_action_rect->contentBounds().xMax, k.e().screen().actualWidth());
  // 25 above the middle of the content area in the carousel's units; the owner put its origin 43 down.
  EXPECT_NEAR(ry, 43 + k.e().screen().actualHeight() / 2 - 25, 1e-3);
  EXPECT_NEAR(test::centreOf(*k.c->left_action_rect).second, ry, 1e-3);
  // 14 units is still a tap on a strip; the 20 units further down are not.
  k.touch(rx, rx + 14, ry);
  EXPECT_EQ(k.middle(), 2) << "the right neighbour";
  auto [lx, ly] = test::centreOf(*k.c->left_action_rect);
  EXPECT_FLOAT_EQ(k.c->left_action_rect->contentBounds().xMin, 0);
  // Two taps without settling: the first brings item 1 back, the second item 5, so a tap during
  // the movement counts too.
  k.touch(lx, lx, ly);
  k.touch(lx, lx, ly);
  EXPECT_EQ(k.middle(), 5) << "back, then the left neighbour";
  EXPECT_EQ(k.countPlayed("home-box-slide"), 3u);
  // Moved 15 or more on a strip, the touch is a swipe of the carousel's own.
  k.touch(lx, lx + 20, ly);
  EXPECT_EQ(k.middle(), 4);
  // A swipe from the middle that ends on a strip is no tap of the strip.
  k.touch(rx - 150, rx, ry);
  // Had the strip also taken this touch as a tap, the right neighbour would have come back and the
  // middle would be 4 again.
  EXPECT_EQ(k.middle(), 3) << "turned right once, as a swipe";
}

TEST(Carousel, SetSelectedBringsItemKToTheMiddleSilentlyAfterAnyTurns) {
  Row k;
  k.c->setSelected(4);
  EXPECT_EQ(k.middle(), 4);
  // Turns the row to item 5 first, so the next call has to find item 2 by its number and not by
  // its original place.
  k.swipe(-30);
  k.c->setSelected(2);
  EXPECT_EQ(k.middle(), 2);
  // There is no item 9, and asking for it leaves the row as it was.
  k.c->setSelected(9);
  EXPECT_EQ(k.middle(), 2);
  EXPECT_EQ(k.countPlayed("home-box-slide"), 1u) << "only the swipe sounded";
  k.settle();
  EXPECT_NEAR(k.c->middleItem()->object->xScale, 1.2f, 1e-4);
}

TEST(Carousel, DotsStayHiddenAndFollowTheMiddleItem) {
  Row k;
  // Calling this before the dots exist must be harmless.
  k.c->update_dots();  // nothing yet
  k.c->construct_dots();
  ASSERT_EQ(k.c->dots().size(), 5u);
  EXPECT_FALSE(k.c->dotRow()->isVisible);
  EXPECT_FLOAT_EQ(k.c->dots()[2].group->x, 45);
  // Collects the lit dots, counted from 1 like the items, so a second lit dot would make the
  // comparison fail.
  auto active = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < k.c->dots().size(); ++i)
      if (k.c->dots()[i].active->isVisible) on.push_back(static_cast<int>(i) + 1);
    return on;
  };
  EXPECT_EQ(active(), std::vector<int>{1});
  k.swipe(30);
  EXPECT_EQ(active(), std::vector<int>{5});
}

TEST(Carousel, DisposeAndASecondCarouselLeaveTheFirstDeaf) {
  Row k;
  // The objects can still be measured afterwards, so the touches below aim at the real places of
  // the item and the strip.
  k.c->dispose();
  k.swipe(-30);
  auto [x, y] = test::centreOf(*k.c->middleItem()->object);
  k.touch(x, x, y);
  auto [rx, ry] = test::centreOf(*k.c->right_action_rect);
  k.touch(rx, rx, ry);
  EXPECT_EQ(k.middle(), 1);
  EXPECT_TRUE(k.selected.empty());

  Row fresh;
  auto first = fresh.c;
  // Building a second carousel, even an empty one, must cut the first off from touches. Removing
  // the second again does not bring the first back.
  auto second = comp_carousel::construct(fresh.g(), {});
  second->removeSelf();
  fresh.swipe(-30);
  EXPECT_EQ(fresh.middle(), 1);
}

TEST(CarouselPicture, DrawsTheMiddleItemLargeBetweenItsSmallNeighbours) {
  if (!std::filesystem::exists(GameFixture::defaultRes() + "/fonts.json"))
    GTEST_SKIP() << "the generated resources are not built";
  Row k(5, true);
  auto gl = k.f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  // Brings item 2 to the middle, the one whose colour is checked at the end.
  k.swipe(-30);
  k.settle();
  gl->render(k.e().stage(), k.e().screen(), eng::Color{0.1f, 0.1f, 0.15f, 1});
  const std::string out = std::string(TEST_OUTPUT) + "/kit";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(gl->capturePng(out + "/carousel.png"));
  int w = 0, h = 0;
  const auto px = gl->readPixels(w, h);
  ASSERT_FALSE(px.empty());
  auto [x, y] = test::centreOf(*k.c->middleItem()->object);
  const float s = k.e().screen().contentScale();
  // Units are turned into pixels by the content scale, then row times width plus column gives the
  // pixel, at four bytes each.
  const size_t at = (static_cast<size_t>(y * s) * static_cast<size_t>(w) + static_cast<size_t>(x * s)) * 4;
  // Item 2's card, left of its icon.
  const size_t card = at - static_cast<size_t>(40 * s) * 4;
  EXPECT_NEAR(px[card], 0.4 * 255, 3) << "item 2's colour in the middle";
  EXPECT_NEAR(px[card + 2], 0.7 * 255, 3);
}

}  // namespace
}  // namespace game
