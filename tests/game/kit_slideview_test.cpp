// The slide view: its resting places, pages turned by swipes and arrows, a drag taking over from running
// moves, the two jumps, the page dots, clean-up and a second view replacing the first.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "game/Game.h"
#include "game/common/comp_slideView_info.h"

namespace game {
namespace {

using test::GameFixture;
using test::KitFixture;

// Puts a slide view through swipes, arrow taps, jumps and clean-up, and compares the slides' left
// edges with the resting places the view itself reports. The fixture keeps the slide objects it
// handed over, so their positions can be read directly, and collects the onSlide indices in turns.
// A turn sets the current page at once and starts moves that carry the slides there, so tests
// check the page, advance 500 ms and only then call expectSettled.
struct Slides : KitFixture {
  explicit Slides(size_t count = 4, SlideView::Options o = {true, true})
      : KitFixture(GameFixture::defaultRes()) {
    for (size_t i = 0; i < count; ++i) {
      // Drawn about their centres, one narrower than the screen: places go by the left edge and width.
      auto r = e().display().makeRect(nullptr, 0, 0, i == 1 ? 300 : W(), 200);
      r->y = 150;
      slides.push_back(r);
    }
    view = comp_slideView_info::create(g(), slides, o);
    listen(view);
  }
  void listen(const std::shared_ptr<SlideView>& v) {
    v->addEventListener("onSlide", [this](const eng::Event& ev) {
      turns.push_back(ev["index"].asInt());
      return true;
    });
  }
  float W() { return e().screen().contentWidth(); }
  // Press at `from`, move through `path`, release at the last point, one frame apart.
  void swipe(float from, const std::vector<float>& path, bool cancel = false) {
    e().touch(eng::TouchPhase::Began, from, 100);
    // Tracks the last point so the release adds no travel of its own; with an empty path the touch
    // ends where it began.
    float last = from;
    for (float x : path) {
      f.advance(e().frameMs());
      e().touch(eng::TouchPhase::Moved, x, 100);
      last = x;
    }
    if (cancel)
      e().input().cancelActiveTouch(now());
    else
      e().touch(eng::TouchPhase::Ended, last, 100);
  }
  // Slides are named from 1 here, as pages are, while the vector counts from 0; passing 0 would
  // read out of bounds.
  float left(size_t i) { return SlideView::leftEdge(*slides[i - 1]); }
  // Every slide at the place its page calls for once the moves have ended.
  void expectSettled(int page) {
    // Checks only the page and its direct neighbours. Slides further away may rest elsewhere and
    // are passed over.
    for (size_t i = 1; i <= slides.size(); ++i) {
      const auto& s = *slides[i - 1];
      const int k = static_cast<int>(i);
      if (k == page) {
        EXPECT_NEAR(left(i), view->centredLeft(s), 0.01) << "slide " << i;
      }
      if (k == page + 1) {
        EXPECT_NEAR(left(i), view->rightRestLeft(s), 0.01) << "slide " << i;
      }
      if (k == page - 1) {
        EXPECT_NEAR(left(i), view->leftRestLeft(s), 0.01) << "slide " << i;
      }
    }
  }

  std::vector<eng::ObjectPtr> slides;
  std::shared_ptr<SlideView> view;
  std::vector<int> turns;
};

TEST(SlideView, StartsOnTheFirstSlideWithTheOthersWaitingRightAndTheRowBelowTheMiddle) {
  Slides k;
  auto& v = *k.view;
  EXPECT_EQ(v.childAt(0), v.surface()) << "the touch surface lies beneath the slides";
  EXPECT_FLOAT_EQ(v.surface()->width(), k.W());
  EXPECT_FLOAT_EQ(v.surface()->alpha, 1);
  // The surface is made nearly invisible through its fill, while its own alpha stays 1.
  EXPECT_FLOAT_EQ(v.surface()->fill.a, 0.01f);
  EXPECT_NEAR(k.left(1), 0, 0.01);
  // A waiting slide has its centre at 1.5 screen widths plus 20. Taking off half its width gives
  // the left edge: 150 for this 300 wide slide, half a screen for a full-width one, which leaves W
  // + 20.
  EXPECT_NEAR(k.left(2), 1.5f * k.W() + 20 - 150, 0.01);
  EXPECT_NEAR(k.left(3), k.W() + 20, 0.01);
  EXPECT_FLOAT_EQ(k.slides[0]->y, 150) << "the owner's height is kept";
  ASSERT_EQ(v.dotsOn().size(), 4u);
  EXPECT_FLOAT_EQ(v.dotsOn()[0]->alpha, 1);
  EXPECT_FLOAT_EQ(v.dotsOn()[1]->alpha, 0);
  EXPECT_FLOAT_EQ(v.dotsOff()[1]->x, 20 + 2 * 12.75f);
  EXPECT_FALSE(v.prevArrow()->isVisible);
  EXPECT_TRUE(v.nextArrow()->isVisible);
  EXPECT_FLOAT_EQ(v.nextArrow()->x, v.dotsOff()[3]->x + 28.75f);
  EXPECT_FLOAT_EQ(v.navigation()->y, v.surface()->height() / 2 + 150);
  EXPECT_FLOAT_EQ(v.navigation()->x, k.W() / 2 - v.navigation()->width() / 2);
  EXPECT_TRUE(k.turns.empty());
}

struct SwipeCase {
  const char* what;
  int startPage;
  float from;
  std::vector<float> path;
  int page;
};

TEST(SlideView, ASwipeTurnsWhenPressAndReleaseLieMoreThan40Apart) {
  // Only the distance from press to release counts, and it must exceed 40. The path 300, 50, 10,
  // 450, 261 ends 39 from its start and snaps back; 200, 400, 470, 159 ends 41 to the left and
  // turns forward, although it first went right.
  const SwipeCase cases[] = {
      {"40 left snaps back", 1, 300, {280, 260}, 1},
      {"41 left turns", 1, 300, {280, 259}, 2},
      {"41 right turns back", 3, 200, {220, 241}, 2},
      {"40 right snaps back", 3, 200, {220, 240}, 3},
      {"rightwards on the first snaps back", 1, 100, {200, 300}, 1},
      {"leftwards on the last snaps back", 4, 300, {200, 100}, 4},
      {"far out and back within 40 snaps back", 2, 300, {50, 10, 450, 261}, 2},
      {"right and back past 40 left turns", 2, 200, {400, 470, 159}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Slides k;
    k.view->jumpToImage(c.startPage);
    k.turns.clear();
    k.swipe(c.from, c.path);
    EXPECT_EQ(k.view->current(), c.page);
    // A snap back sends no onSlide; the event stands for a real change of page.
    if (c.page == c.startPage)
      EXPECT_TRUE(k.turns.empty());
    else
      EXPECT_EQ(k.turns, std::vector<int>{c.page});
    EXPECT_FALSE(k.e().input().focus()) << "the focus is let go";
    k.f.advance(500);
    k.expectSettled(c.page);
    EXPECT_EQ(k.view->runningMoves(), 0u);
  }
}

TEST(SlideView, DuringADragTheSlidesFollowTheFingerAndACancelledTouchSnapsBack) {
  Slides k;
  k.e().touch(eng::TouchPhase::Began, 300, 100);
  k.e().touch(eng::TouchPhase::Moved, 270, 100);
  k.e().touch(eng::TouchPhase::Moved, 250, 100);
  EXPECT_NEAR(k.left(1), -50, 0.01);
  EXPECT_NEAR(k.left(2), 1.5f * k.W() + 20 - 150 - 50, 0.01);
  k.e().input().cancelActiveTouch(k.now());
  // The finger had gone 50 to the left, enough to turn on a normal release; a cancelled touch
  // keeps the page.
  EXPECT_EQ(k.view->current(), 1);
  k.f.advance(500);
  k.expectSettled(1);
}

TEST(SlideView, ADragStopsEveryRunningMoveNotOnlyTheLastStarted) {
  Slides k;
  k.swipe(300, {250, 200});  // turns to slide 2: two moves start
  k.f.advance(100);
  // Makes sure both moves are really under way, or the drag below would have nothing to stop.
  ASSERT_EQ(k.view->runningMoves(), 2u);
  k.e().touch(eng::TouchPhase::Began, 200, 100);
  k.e().touch(eng::TouchPhase::Moved, 210, 100);
  EXPECT_EQ(k.view->runningMoves(), 0u);
  // Read after the move that stopped everything, so any later change without a touch would show a
  // move still running.
  const float one = k.left(1), two = k.left(2);
  k.f.advance(300);
  EXPECT_FLOAT_EQ(k.left(1), one) << "no move keeps pulling a slide from under the finger";
  EXPECT_FLOAT_EQ(k.left(2), two);
  k.e().touch(eng::TouchPhase::Moved, 230, 100);
  EXPECT_NEAR(k.left(2), two + 20, 0.01);
  k.e().touch(eng::TouchPhase::Ended, 230, 100);
  // Press at 200 and release at 230 are 30 apart, so the view goes back to slide 2 from wherever
  // the drag had stopped it.
  k.f.advance(500);
  k.expectSettled(2);
}

TEST(SlideView, ArrowsTurnAndHideAtTheEndsWhileTheDotsTakeNoTap) {
  Slides k;
  auto [dx, dy] = test::centreOf(*k.view->dotsOff()[2]);
  k.f.tap(dx, dy);
  EXPECT_EQ(k.view->current(), 1) << "a dot is no button";
  for (int page = 2; page <= 4; ++page) {
    // The arrow is looked up again for each page, and the clock runs on before the next tap so
    // that each turn has finished.
    auto [nx, ny] = test::centreOf(*k.view->nextArrow());
    k.f.tap(nx, ny);
    k.f.advance(500);
    EXPECT_EQ(k.view->current(), page);
    EXPECT_FLOAT_EQ(k.view->dotsOn()[static_cast<size_t>(page - 1)]->alpha, 1);
    EXPECT_FLOAT_EQ(k.view->dotsOn()[static_cast<size_t>(page - 2)]->alpha, 0);
  }
  EXPECT_FALSE(k.view->nextArrow()->isVisible) << "hidden on the last slide";
  EXPECT_TRUE(k.view->prevArrow()->isVisible);
  auto [px, py] = test::centreOf(*k.view->prevArrow());
  k.f.tap(px, py);
  k.f.advance(500);
  EXPECT_EQ(k.view->current(), 3);
  k.expectSettled(3);
  // The tap on the dot left no entry: the list holds three steps forward and one back.
  EXPECT_EQ(k.turns, (std::vector<int>{2, 3, 4, 3}));
}

TEST(SlideView, JumpsPlaceEverySlideAndTheQuickOneGlidesTheLast20Units) {
  Slides k;
  k.view->jumpToImage(3);
  EXPECT_EQ(k.view->current(), 3);
  k.expectSettled(3);
  EXPECT_NEAR(k.left(1), -k.W() / 2 - k.W() / 2, 0.01) << "one screen left of its centred place";
  EXPECT_FLOAT_EQ(k.view->dotsOn()[2]->alpha, 1);
  EXPECT_EQ(k.turns, std::vector<int>{3});

  k.turns.clear();
  EXPECT_TRUE(k.view->quickJumpTo(1));
  // The quick jump puts the slide 20 short of its centred place, which is 0 for a full-width
  // slide, and glides the rest.
  EXPECT_NEAR(k.left(1), -20, 0.01);
  EXPECT_FALSE(k.view->quickJumpTo(4)) << "one quick jump at a time";
  EXPECT_EQ(k.turns, std::vector<int>{1});
  EXPECT_FLOAT_EQ(k.view->dotsOn()[0]->alpha, 1) << "the dots follow the jump";
  EXPECT_FALSE(k.view->prevArrow()->isVisible);
  k.f.advance(500);
  k.expectSettled(1);
  EXPECT_TRUE(k.view->quickJumpTo(4));

  // A drag that stops the glide also ends the quick jump.
  k.e().touch(eng::TouchPhase::Began, 200, 100);
  k.e().touch(eng::TouchPhase::Moved, 205, 100);
  k.e().touch(eng::TouchPhase::Ended, 205, 100);
  // Accepted without any wait, which shows that the drag of 5 units cleared the running state
  // along with the glide.
  EXPECT_TRUE(k.view->quickJumpTo(2));
  k.e().transitions().cancelAll();  // as a scene's exit does
  // Cancelling from outside must free the quick jump too; a flag cleared only when the glide
  // completes would refuse each later one.
  EXPECT_TRUE(k.view->quickJumpTo(3));
  // There are four slides, so page 9 does not exist and the call leaves the current page alone.
  k.view->jumpToImage(9);
  EXPECT_EQ(k.view->current(), 3);
}

TEST(SlideView, CleanUpAndASecondViewLeaveTheFirstDeaf) {
  Slides k;
  k.view->cleanUp();
  k.swipe(300, {200, 100});
  EXPECT_EQ(k.view->current(), 1);
  EXPECT_NEAR(k.left(1), 0, 0.01);

  Slides fresh;
  auto first = fresh.view;
  auto second =
      comp_slideView_info::create(fresh.g(), {fresh.e().display().makeRect(nullptr, 0, 0, 100, 100)});
  second->toBack();  // the first view still lies on top, and still hears nothing
  fresh.swipe(300, {200, 100});
  EXPECT_EQ(first->current(), 1);
  EXPECT_TRUE(fresh.turns.empty());
}

TEST(SlideView, MarginsPlaceTheViewAndShortenTheSurfaceAndAMissingBackgroundFallsBack) {
  KitFixture k(GameFixture::defaultRes());
  k.e().console().clear();
  auto v =
      comp_slideView_info::create(k.g(), {k.e().display().makeRect(nullptr, 0, 0, 50, 50)}, {false, true},
                                  std::string("Assets/Images/no-such-background.png"), 30, 10);
  EXPECT_TRUE(k.e().console().contains("no-such-background.png"));
  EXPECT_FLOAT_EQ(v->y, 30);
  // The two margins, 30 above and 10 below, both come off the screen height.
  EXPECT_FLOAT_EQ(v->surface()->height(), k.e().screen().contentHeight() - 40);
  EXPECT_FALSE(v->prevArrow()) << "no arrows without shownav";
  EXPECT_EQ(v->dotsOn().size(), 1u);

  auto pictured = comp_slideView_info::create(k.g(), {}, {}, std::string("Assets/Images/more-apps.png"));
  EXPECT_EQ(pictured->surface()->kind(), eng::Kind::Image);
  EXPECT_FLOAT_EQ(pictured->surface()->anchorX, 0);
  // With no slides and default options no navigation row is built, so navigation() can be null and
  // callers must check it.
  EXPECT_FALSE(pictured->navigation());
}

}  // namespace
}  // namespace game
