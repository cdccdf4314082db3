// The slider pager: layout, swipes (a swipe that ends over the dots included), dots, arrows, clean
// and the onSlideJump that follows every move.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "game/Classes/Slider.h"

namespace game {
namespace {

using test::KitFixture;
using P = eng::TouchPhase;

// Drives a slider with synthetic touches and a stepped clock, then reads where the strip stands,
// which page is current, which indices onSlideJump carried and how many touch sounds played. The
// fixture builds the pager from plain rectangles, inserts it in the view and gathers the indices
// in jumps. A release changes the page index at once while the strip still needs up to slideTime
// to arrive, so the index is checked first and the clock advanced before the resting place is
// read.
struct Pager : KitFixture {
  explicit Pager(int slides = 3, bool showNext = false) {
    SliderConfig c;
    for (int i = 0; i < slides; ++i) {
      auto r = e().display().makeRect(nullptr, 0, 0, 200, 100);
      // Anchored at the top left, so the content's x and y are its corner and compare directly
      // with (W - 200) / 2 and (H - 100) / 2.
      r->anchorX = r->anchorY = 0;
      c.images.push_back(r);
    }
    // The tests lean on these two numbers: waits of 520 ms outlast the 500 ms slide, and swipes of
    // 50 and 51 units lie on either side of the sensitivity.
    c.slideTime = 500;
    c.sensitivity = 50;
    c.pagination_padding = 10;
    c.pagination_top_padding = 5;
    c.showNext = showNext;
    pager = Slider::construct(g(), c);
    view()->insert(pager);
    // The listener holds this, so a Pager must stay where it was built. It is added after
    // construct, so jumps holds only what is dispatched later.
    pager->addEventListener("onSlideJump", [this](const eng::Event& ev) {
      jumps.push_back(ev["index"].asInt());
      return true;
    });
  }
  float W() { return e().screen().contentWidth(); }
  float stripX() { return pager->strip()->x; }
  // Centre of a dot on the screen.
  std::pair<float, float> dot(int index) {
    // Pages count from 1 but dots() from 0; an index of 0 would wrap to a huge size_t.
    return test::centreOf(*pager->dots()[static_cast<size_t>(index - 1)].group);
  }
  // Moves in four equal steps with no time passing in between: from 400 to 200 they land on 350,
  // 300, 250 and 200. Without y1 the path is level.
  void swipe(float x0, float x1, float y0 = 150, std::optional<float> y1 = std::nullopt, P end = P::Ended) {
    const float ye = y1.value_or(y0);
    e().touch(P::Began, x0, y0);
    for (int i = 1; i <= 4; ++i) e().touch(P::Moved, x0 + (x1 - x0) * i / 4, y0 + (ye - y0) * i / 4);
    e().touch(end, x1, ye);
  }
  std::shared_ptr<Slider> pager;
  std::vector<int> jumps;
};

TEST(Slider, LaysSlidesOutAScreenApartWithCentredContentDotsAndArrows) {
  Pager k;
  const float W = k.W(), H = k.e().screen().contentHeight();
  EXPECT_EQ(k.pager->currentIndex(), 1);
  ASSERT_EQ(k.pager->slideCount(), 3u);
  const auto& strip = *k.pager->strip();
  for (size_t i = 0; i < 3; ++i) {
    auto slide = std::static_pointer_cast<eng::Group>(strip.childAt(i));
    EXPECT_FLOAT_EQ(slide->x, static_cast<float>(i) * W);
    auto content = slide->childAt(1);
    EXPECT_FLOAT_EQ(content->x, (W - 200) / 2);
    EXPECT_FLOAT_EQ(content->y, (H - 100) / 2);
  }
  EXPECT_EQ(k.pager->slide(),
            strip.childAt(0) ? std::static_pointer_cast<eng::Group>(strip.childAt(0))->childAt(1) : nullptr);
  EXPECT_FLOAT_EQ(k.pager->getMinHeight(), (H - 100) / 2);
  EXPECT_FLOAT_EQ(k.pager->getMaxHeight(), (H + 100) / 2);
  const auto& dots = k.pager->dots();
  ASSERT_EQ(dots.size(), 3u);
  // Three dots of 16.1 and two gaps of 10 make 68.3, and one dot starts 16.1 + 10 = 26.1 after the
  // last. The row is centred across and begins 5 below the content's lower edge.
  const float rowW = 3 * 16.1f + 2 * 10;
  for (size_t i = 0; i < 3; ++i) {
    const auto b = dots[i].group->contentBounds();
    EXPECT_NEAR(b.xMin, (W - rowW) / 2 + static_cast<float>(i) * 26.1f, 1e-3);
    EXPECT_NEAR(b.yMin, (H + 100) / 2 + 5, 1e-3);
    EXPECT_NEAR(b.width(), 16.1f, 1e-3);
    EXPECT_EQ(dots[i].current->isVisible, i == 0);
    EXPECT_EQ(dots[i].other->isVisible, i != 0);
  }
  EXPECT_NE(dots[0].current->source.file.find("pagination-off"), std::string::npos)
      << "the current dot shows the picture ending in off";
  EXPECT_FALSE(k.pager->prevArrow()->isVisible);
  EXPECT_TRUE(k.pager->nextArrow()->isVisible);
  EXPECT_NEAR(k.pager->prevArrow()->contentBounds().xMin, 5, 1e-3);
  EXPECT_NEAR(k.pager->nextArrow()->contentBounds().xMax, W - 5, 1e-3);
  EXPECT_NEAR(k.pager->nextArrow()->contentBounds().yMin + 42.4f / 2, H / 2, 1e-3);

  // Cleared so that the message found below can only come from the construct call without a
  // config, which yields null.
  k.e().console().clear();
  EXPECT_FALSE(Slider::construct(k.g(), std::nullopt));
  EXPECT_TRUE(k.e().console().contains("invalid slider config"));
}

struct SwipeCase {
  const char* what;
  int from;
  float x0, x1;
  int to;
  size_t touchSounds;
};

TEST(Slider, SwipesTurnPagesBeyondTheSensitivityAndSnapBackOtherwise) {
  // The limit is strict: 400 to 350 travels exactly 50 and snaps back silently, 400 to 349 travels
  // 51 and turns. The sound follows the travel and not the page change, so a long swipe past the
  // first or last page plays it although the page stays.
  const SwipeCase cases[] = {
      {"left", 1, 400, 300, 2, 1},
      {"right", 2, 100, 200, 1, 1},
      {"exactly the sensitivity", 1, 400, 350, 1, 0},
      {"just beyond it", 1, 400, 349, 2, 1},
      {"right on the first", 1, 100, 300, 1, 1},
      {"left on the last", 3, 400, 100, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pager k;
    // Time 0 places the strip without a slide; the jump's own event and sounds are then cleared so
    // that only the swipe is counted.
    k.pager->jumpToSlide(c.from, 0);
    k.f.advance(20);
    k.jumps.clear();
    k.f.audioLog->clearLog();
    k.e().touch(P::Began, c.x0, 150);
    k.e().touch(P::Moved, c.x0 + (c.x1 - c.x0) / 2, 150);
    EXPECT_FLOAT_EQ(k.stripX(), -k.W() * static_cast<float>(c.from - 1) + (c.x1 - c.x0) / 2)
        << "follows the finger";
    k.e().touch(P::Ended, c.x1, 150);
    EXPECT_EQ(k.pager->currentIndex(), c.to);
    EXPECT_EQ(k.jumps, std::vector<int>{c.to}) << "onSlideJump follows a snap back too";
    EXPECT_EQ(k.countPlayed("Animal-touch"), c.touchSounds);
    k.f.advance(520);
    EXPECT_FLOAT_EQ(k.stripX(), -k.W() * static_cast<float>(c.to - 1));
  }
}

TEST(Slider, ASwipeThatEndsOverTheDotsStillTurnsThePageAndNoDotActs) {
  Pager k;
  const auto [dx, dy] = k.dot(3);
  // From the right of the screen, down over the dots, ending on the third one.
  k.swipe(dx + 150, dx, 150, dy);
  // The swipe travels 150 to the left, one page on from 1. Had the third dot taken the release,
  // the page would be 3.
  EXPECT_EQ(k.pager->currentIndex(), 2);
  EXPECT_EQ(k.jumps, std::vector<int>{2});
  k.f.advance(520);
  EXPECT_FLOAT_EQ(k.stripX(), -k.W());

  // A drag over the dots moves the strip with the finger.
  k.e().touch(P::Began, 300, dy);
  k.e().touch(P::Moved, dx, dy);
  EXPECT_FLOAT_EQ(k.stripX(), -k.W() + (dx - 300));
  k.e().touch(P::Ended, 300 - 10, dy);
  EXPECT_EQ(k.pager->currentIndex(), 2);
}

TEST(Slider, ADotActsOnlyForATouchThatBeganOnIt) {
  Pager k;
  const auto [x2, y2] = k.dot(2);
  const auto [x3, y3] = k.dot(3);
  // Began on dot 2, ended away from it: nothing, and the strip did not take it as a swipe.
  k.e().touch(P::Began, x2, y2);
  k.e().touch(P::Moved, x2 - 200, y2);
  EXPECT_FLOAT_EQ(k.stripX(), 0);
  k.e().touch(P::Ended, x2 - 200, y2);
  EXPECT_TRUE(k.jumps.empty());
  // A later touch that began elsewhere and ends on dot 2 is no tap of dot 2.
  k.e().touch(P::Began, x2 + 30, y2 - 60);
  // The release is only 30 units from the press, within the sensitivity of 50, so the strip
  // returns to page 1 and reports it.
  k.e().touch(P::Ended, x2, y2);
  EXPECT_EQ(k.jumps, std::vector<int>{1}) << "the strip's snap back, not a jump to 2";
  k.jumps.clear();
  k.f.tap(x3, y3);
  EXPECT_EQ(k.jumps, std::vector<int>{3});
  EXPECT_EQ(k.countPlayed("Animal-touch"), 1u);
  EXPECT_TRUE(k.pager->dots()[2].current->isVisible);
  EXPECT_FALSE(k.pager->dots()[0].current->isVisible);
}

TEST(Slider, DotsJumpInHalfASlideTimePerStepAtMostOneSlideTime) {
  struct Case {
    int from, dot;
    double ms;
  };
  // Half of 500 ms is 250 ms a step, counted in either direction: 1 to 2 takes 250, while 1 to 3
  // and 3 to 1 take 500.
  for (const Case c : {Case{2, 2, 0}, Case{1, 2, 250}, Case{1, 3, 500}, Case{3, 1, 500}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.dot);
    Pager k(4);
    k.pager->jumpToSlide(c.from, 0);
    k.f.advance(20);
    k.jumps.clear();
    const auto [x, y] = k.dot(c.dot);
    k.f.tap(x, y);
    EXPECT_EQ(k.jumps, std::vector<int>{c.dot}) << "dispatched even for the current dot";
    const float target = -k.W() * static_cast<float>(c.dot - 1);
    if (c.ms == 0) {
      EXPECT_FLOAT_EQ(k.stripX(), target) << "at once";
      continue;
    }
    // Looks on both sides of the arrival: for 250 ms the strip is still moving at 230 and in place
    // at 270.
    k.f.advance(c.ms - 20);
    EXPECT_NE(k.stripX(), target);
    k.f.advance(40);
    EXPECT_FLOAT_EQ(k.stripX(), target);
  }
}

TEST(Slider, ArrowsStepAndHideAtTheEnds) {
  Pager k;
  auto tapOn = [&](const std::shared_ptr<eng::Image>& a) { k.f.tapOn(*a); };
  tapOn(k.pager->nextArrow());
  EXPECT_EQ(k.pager->currentIndex(), 2);
  EXPECT_TRUE(k.pager->prevArrow()->isVisible);
  tapOn(k.pager->nextArrow());
  EXPECT_EQ(k.pager->currentIndex(), 3);
  EXPECT_FALSE(k.pager->nextArrow()->isVisible);
  tapOn(k.pager->prevArrow());
  EXPECT_EQ(k.pager->currentIndex(), 2);
  EXPECT_EQ(k.jumps, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(k.countPlayed("Animal-touch"), 3u);

  Pager one(1);
  EXPECT_FALSE(one.pager->prevArrow()->isVisible);
  EXPECT_TRUE(one.pager->nextArrow()->isVisible);
  // With a single slide the next arrow still answers: it plays the sound and reports page 1 again.
  one.f.tapOn(*one.pager->nextArrow());
  EXPECT_EQ(one.pager->currentIndex(), 1);
  EXPECT_EQ(one.jumps, std::vector<int>{1});
  EXPECT_EQ(one.countPlayed("Animal-touch"), 1u);
}

TEST(Slider, ACancelledSwipeSnapsBackTwiceAndCleanLeavesOnlySwipes) {
  Pager k;
  k.swipe(400, 200, 150, std::nullopt, P::Cancelled);
  EXPECT_EQ(k.pager->currentIndex(), 2) << "a cancelled swipe still steps";
  // The page turns once, yet the event comes twice with the same index.
  EXPECT_EQ(k.jumps, (std::vector<int>{2, 2}));

  k.pager->clean();
  k.jumps.clear();
  const auto [x, y] = k.dot(1);
  k.f.tap(x, y);
  k.f.tapOn(*k.pager->nextArrow());
  EXPECT_EQ(k.pager->currentIndex(), 2) << "dots and arrows no longer react";
  k.swipe(400, 200);
  EXPECT_EQ(k.pager->currentIndex(), 3);
}

TEST(Slider, WithShowNextTheNeighboursShrinkAndPeekIn) {
  Pager k(3, true);
  k.pager->jumpToSlide(2, 0);
  k.f.advance(20);
  const auto& strip = *k.pager->strip();
  auto content = [&](size_t i) { return std::static_pointer_cast<eng::Group>(strip.childAt(i))->childAt(1); };
  const float ox = (k.W() - 200) / 2, oy = (k.e().screen().contentHeight() - 100) / 2;
  // The right neighbour is pulled in by 0.35 of the screen width and the left one pushed in by
  // 0.6. The shares differ because x is the left edge: at scale 0.8 the 200 wide content covers
  // only 160 from there.
  EXPECT_FLOAT_EQ(content(2)->x, ox - 0.35f * k.W());
  EXPECT_FLOAT_EQ(content(2)->y, oy + 35);
  EXPECT_FLOAT_EQ(content(2)->xScale, 0.8f);
  EXPECT_FLOAT_EQ(content(0)->x, ox + 0.6f * k.W());
  EXPECT_FLOAT_EQ(content(1)->x, ox);
  EXPECT_FLOAT_EQ(content(1)->xScale, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Only the slides on the screen or next to it are shown (the others cost no pictures), and every slide
// the strip passes on a jump shows while it moves.
TEST(Slider, OnlyTheSlidesOnOrNextToTheScreenShowAndAJumpShowsThoseItPasses) {
  Pager k(9);
  const auto shown = [&] {
    std::string s;
    for (size_t i = 0; i < 9; ++i) s += k.pager->strip()->childAt(i)->isVisible ? '1' : '0';
    return s;
  };
  k.e().advance(k.e().frameMs());
  EXPECT_EQ(shown(), "110000000");
  // Without a time the jump slides. Slides 1 to 6 show because the strip passes them, and 7
  // because it will be next to the target.
  k.pager->jumpToSlide(6);
  EXPECT_EQ(shown(), "111111100") << "on the way from the first to the sixth";
  k.e().advance(600);
  EXPECT_EQ(shown(), "000011100");
  k.pager->jumpToSlide(9, 0);
  k.e().advance(k.e().frameMs());
  EXPECT_EQ(shown(), "000000011");
  // A swipe back: the neighbour it brings in was shown already, and the one beyond shows once it is next.
  k.swipe(300, 500);
  k.e().advance(600);
  EXPECT_EQ(shown(), "000000111");
  // Without neighbours only what is on the screen shows, and a finger that drags one in shows it at once.
  k.pager->keepNeighbours(false);
  EXPECT_EQ(shown(), "000000010");
  k.e().touch(P::Began, 300, 150);
  // Moving 10 to the right on page 8 uncovers the edge of slide 7. That is far below the
  // sensitivity, so the release returns to page 8.
  k.e().touch(P::Moved, 310, 150);
  k.e().advance(k.e().frameMs());
  EXPECT_EQ(shown(), "000000110");
  k.e().touch(P::Ended, 310, 150);
  k.e().advance(600);
  EXPECT_EQ(shown(), "000000010") << "back where it was";
  k.pager->keepNeighbours(true);
  EXPECT_EQ(shown(), "000000111");
}

}  // namespace
}  // namespace game
